#pragma once
// A host SDK that records what the game asks of it and lets a test decide every outcome.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host_sdk.h"

namespace bs::test {

class FakeInterstitial : public InterstitialAd {
public:
    void Load() override { ++loads; }
    void Show() override { ++shows; }
    bool IsLoaded() const override { return reportsLoaded; }
    void OnLoad(std::function<void()> h) override { onLoad.push_back(std::move(h)); }
    void OnClose(std::function<void()> h) override { onClose.push_back(std::move(h)); }
    void OnError(AdErrorCallback h) override { onError.push_back(std::move(h)); }

    void FireLoaded() { for (auto& h : std::vector(onLoad)) h(); }
    void FireClosed() { for (auto& h : std::vector(onClose)) h(); }
    void FireError(int code, const std::string& m) { for (auto& h : std::vector(onError)) h(code, m); }

    int loads = 0, shows = 0;
    bool reportsLoaded = true;
    std::vector<std::function<void()>> onLoad, onClose;
    std::vector<AdErrorCallback> onError;
};

class FakeVideo : public RewardedVideoAd {
public:
    explicit FakeVideo(RewardedVideoAdParams p) : params(std::move(p)) {}
    void Load() override { ++loads; }
    void Show() override { ++shows; }
    RewardedVideoAdParams params;
    int loads = 0, shows = 0;
};

class FakePanel : public GamePanel {
public:
    explicit FakePanel(std::vector<std::string>* events) : events_(events) {}
    void Show() override { events_->push_back("panel shown"); }
    void Hide() override { events_->push_back("panel hidden"); }

private:
    std::vector<std::string>* events_;
};

class FakeHost : public HostSdk, public GamePanelManager {
public:
    struct SentRequest {
        std::string url;
        HttpRequestOptions options;
        HttpCallback success, fail;
    };
    struct PanelCall {
        GamePanelCount count;
        Json query;
        GamePanelSize size;
        Json position;
    };

    void InitSDK(std::function<void(int, const Json&)> callback) override {
        events.push_back("init");
        initCallback = std::move(callback);
    }
    GamePanelManager* GetGamePanelManager() override {
        events.push_back("panel manager");
        return offersPanels ? this : nullptr;
    }
    std::shared_ptr<GamePanel> CreateGamePanel(GamePanelCount count, const Json& panelQuery, GamePanelSize size,
                                               const Json& position) override {
        events.push_back("panel created");
        panels.push_back(PanelCall{count, panelQuery, size, position});
        return std::make_shared<FakePanel>(&events);
    }
    LaunchOptions GetLaunchOptionsSync() override {
        events.push_back("launch options");
        return LaunchOptions{query};
    }
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideoAd(RewardedVideoAdParams params) override {
        events.push_back("video created");
        if (!adsCreated) return nullptr;
        auto v = std::make_shared<FakeVideo>(std::move(params));
        videos.push_back(v);
        return v;
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(InterstitialAdParams params) override {
        events.push_back("interstitial created");
        if (onInterstitialCreated) onInterstitialCreated();
        interstitialIds.push_back(params.interstitialAdId);
        if (!adsCreated) return nullptr;
        auto a = std::make_shared<FakeInterstitial>();
        interstitials.push_back(a);
        return a;
    }
    void Request(const std::string& url, HttpRequestOptions options, HttpCallback success, HttpCallback fail) override {
        events.push_back("request");
        requests.push_back(SentRequest{url, std::move(options), std::move(success), std::move(fail)});
    }
    void NavigateToScene(const Json& data, std::function<void()> success, std::function<void()> complete,
                         AdErrorCallback error) override {
        navigations.push_back(data);
        navigateSuccess = std::move(success);
        navigateComplete = std::move(complete);
        navigateError = std::move(error);
    }
    void ShowToast(const std::string& message) override { toasts.push_back(message); }

    /// The "event_type" of each request body, in order.
    std::vector<std::string> EventTypes() const;
    /// The "callback" of request `i`'s body.
    std::string CallbackOf(size_t i) const;

    bool offersPanels = true;
    bool adsCreated = true;
    std::optional<LaunchQuery> query;
    std::function<void()> onInterstitialCreated;

    std::vector<std::string> events;
    std::function<void(int, const Json&)> initCallback;
    std::vector<PanelCall> panels;
    std::vector<std::shared_ptr<FakeVideo>> videos;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    std::vector<std::string> interstitialIds;
    std::vector<SentRequest> requests;
    std::vector<Json> navigations;
    std::function<void()> navigateSuccess, navigateComplete;
    AdErrorCallback navigateError;
    std::vector<std::string> toasts;
};

/// Collects the log lines written while it lives (every level).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    /// True when some line contains `text`.
    bool Has(const std::string& text) const;
    /// Index of the first line containing `text` at or after `from`, or -1.
    int Find(const std::string& text, int from = 0) const;
    std::vector<std::string> lines;
};

}  // namespace bs::test
