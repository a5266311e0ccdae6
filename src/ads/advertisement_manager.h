#pragma once
// The one manager of the host SDK: initialisation, the game panel, rewarded videos,
// interstitials, navigation to the host's sidebar and the conversion reports. It alone
// survives scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host_sdk.h"
#include "platform/scene/scene.h"

namespace bs {

struct InterstitialAdHolder;

// The first manager keeps the slot; a later one (a scene loaded again) loses its object.
class AdvertisementManager : public Component,
                             public Singleton<AdvertisementManager, SingletonRule::firstStays> {
    BS_COMPONENT(AdvertisementManager, Component)
public:
    /// The manager: the one already published, else one found in the loaded scenes, else a new
    /// object named "AdvertisementManager" carrying a fresh one. `instance()` only looks, and
    /// may answer null.
    static AdvertisementManager& FindOrCreate();

    /// The advertising click id from the launch options; empty when none was found.
    std::string clickID;
    /// The host's game-panel manager, kept once the panel was shown.
    GamePanelManager* mGridGamePanelManager = nullptr;
    /// The panel it made, kept to take it away again.
    std::shared_ptr<GamePanel> mGridGamePanel;

    static void Describe(TypeBuilder<AdvertisementManager>& t);

    /// Shows the recommended-games panel at (top 150, left 30) when the host offers panels.
    void ShowGridGame();
    /// Takes the panel away (a game starts: it never stays over the board).
    void HideGridGame();
    /// Reads the click id and reports "active".
    void Init();
    /// Requests a rewarded video; `closeCallBack` learns whether it was watched to its end,
    /// `errorCallBack` that it failed. Neither is called when the ad cannot be created.
    void ShowVideoAd(const std::string& adId, VideoCloseCallback closeCallBack, AdErrorCallback errorCallBack);
    /// Requests an interstitial; it shows as soon as it has loaded.
    void ShowInterstitialAd(const std::string& adId, std::function<void()> closeCallBack,
                            AdErrorCallback errorCallBack);
    /// Opens the host's sidebar.
    void ConfirmedNavigateToScene();
    /// Sets clickID from the launch query's "clickid" entry (exactly that key).
    void GetClickID();
    /// Sends one conversion report of `eventname` for `clickID`; returns at once. Without a
    /// conversion host nothing is sent, and the first report says once that reports are off.
    void ApiSend(const std::string& eventname, const std::string& clickID);
    /// The two conversion reports of a rewarded video watched to its end, for the launch's
    /// click id read afresh.
    void ReportRewardWatched();

    /// The compact JSON body of a conversion report (members in the order the endpoint reads).
    static std::string ConversionBody(const std::string& eventname, const std::string& clickID);

    void Awake() override;
    void Start() override;

private:
    void Forget(const InterstitialAdHolder* holder);

    std::vector<std::shared_ptr<InterstitialAdHolder>> interstitials_;
    std::string conversionUrl_;
    bool conversionUrlRead_ = false;
    bool saidNoQuery_ = false;
};

}  // namespace bs
