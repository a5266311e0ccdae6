#pragma once
// The host a desktop player meets: its rewarded videos, interstitials, toasts, game panel and
// sidebar are drawn above the game in their own layer; launch options come from the command
// line; HTTP goes through libcurl on a worker thread.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/render_surface.h"
#include "platform/host/host_sdk.h"
#include "platform/host/host_settings.h"

namespace bs {

class HttpClient;
class Renderer;
class DesktopGamePanelManager;

/// What the desktop host has done this run (dumps and tests read it).
struct HostCounters {
    int rewardedVideosRequested = 0;
    int interstitialsRequested = 0;
    int toastsShown = 0;
    /// The last few toast texts, oldest first.
    std::deque<std::string> recentToasts;
    /// Requests handed to the transport, answered with a status below 400, failed otherwise,
    /// and not sent at all because no URL was set.
    int requestsSent = 0;
    int requestsAnswered = 0;
    int requestsFailed = 0;
    int requestsNotSent = 0;
};

/// The overlay in front, as a player sees it.
struct HostOverlayView {
    enum class Kind { rewardedVideo, interstitial, sidebar };
    Kind kind = Kind::rewardedVideo;
    /// Seconds until the video's end, or until the interstitial can be closed.
    float secondsLeft = 0;
    /// Whether the close button takes a click now.
    bool closable = false;
    /// The close button, logical pixels, origin bottom-left (the pointer's space).
    Rect closeButton;
};

/// The desktop host module. Add it after the input module and before the UI system: while an
/// overlay is in front, it takes the pointer and the game's buttons see none of it.
class DesktopHost : public HostSdk, public ScreenDrawer {
public:
    /// Texts kept in HostCounters::recentToasts.
    static constexpr size_t kRecentToasts = 5;

    DesktopHost(HostSettings settings, std::optional<LaunchQuery> query);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// The running engine's desktop host, or null.
    static DesktopHost* instance();

    // ---- HostSdk ----
    void InitSDK(std::function<void(int code, const Json& environment)> callback) override;
    GamePanelManager* GetGamePanelManager() override;
    LaunchOptions GetLaunchOptionsSync() override;
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideoAd(RewardedVideoAdParams params) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(InterstitialAdParams params) override;
    void Request(const std::string& url, HttpRequestOptions options, HttpCallback success, HttpCallback fail) override;
    void NavigateToScene(const Json& data, std::function<void()> success, std::function<void()> complete,
                         AdErrorCallback error) override;
    void ShowToast(const std::string& message) override;

    // ---- EngineModule ----
    /// Frame step 1, after input: the overlay in front takes the pointer, timers run on real
    /// time, then every callback due is called: ads, navigation, initialisation, HTTP answers.
    void BeginFrame() override;
    /// Connects to the renderer the first time there is one.
    void Render() override;

    // ---- ScreenDrawer ----
    /// Above every canvas.
    int screenOrder() const override { return 1000; }
    void DrawScreen(RenderSurface& surface) override;

    // ---- what the player sees ----
    /// The overlay in front, or nothing.
    std::optional<HostOverlayView> overlay() const;
    /// Overlays waiting behind the one in front.
    size_t overlaysQueued() const;
    /// Toasts still on screen.
    std::vector<std::string> toastsOnScreen() const;
    /// Whether a game panel card is on screen, and where (surface pixels, origin top-left). It
    /// goes when its close mark is clicked, or by itself after about eight seconds.
    std::optional<Rect> panelCard() const;
    const HostCounters& counters() const { return counters_; }
    const HostSettings& settings() const { return settings_; }
    /// HTTP requests still on their way.
    size_t requestsInFlight() const;

    /// The player's click on the close button of the overlay in front: closes it when it may be
    /// closed now (a host that draws its overlays elsewhere calls it from its frame step).
    /// Returns whether it closed.
    bool CloseOverlayByPlayer();
    /// The close mark of the game panel card.
    void ClosePanel() { panel_.reset(); }

    /// Something in front of the game that ends by a click on its close button or by itself.
    struct Overlay {
        HostOverlayView::Kind kind = HostOverlayView::Kind::rewardedVideo;
        /// Real seconds it has been in front.
        float elapsed = 0;
        /// Video length, or the wait before an interstitial can be closed.
        float length = 0;
        /// Called once when it goes: whether a video was watched to its end.
        std::function<void(bool watchedToEnd)> onClose;
    };

    // Used by the ad objects.
    /// Queues a call for the next host step.
    void Post(std::function<void()> call);
    void Present(std::shared_ptr<Overlay> overlay);
    void ShowPanel(GamePanelCount count, GamePanelSize size, float top, float left);

private:
    struct Toast {
        std::string text;
        float age = 0;
    };
    struct Panel {
        GamePanelCount count = GamePanelCount::one;
        GamePanelSize size = GamePanelSize::large;
        Rect card;
        float age = 0;
    };
    struct PendingRequest {
        uint64_t id = 0;
        HttpCallback success, fail;
    };
    void Close(bool byPlayer);
    Rect CloseButtonRect(const Overlay& o) const;
    void DrawVideo(RenderSurface& s, const Overlay& o);
    void DrawInterstitial(RenderSurface& s, const Overlay& o);
    void DrawSidebar(RenderSurface& s);
    void DrawPanel(RenderSurface& s, const Panel& p);
    void DrawToasts(RenderSurface& s);
    float ScreenWidth() const;
    float ScreenHeight() const;
    void ConnectRenderer();
    void DisconnectRenderer();

    HostSettings settings_;
    std::optional<LaunchQuery> query_;
    std::unique_ptr<DesktopGamePanelManager> panelManager_;
    std::unique_ptr<HttpClient> http_;
    std::vector<PendingRequest> requests_;
    std::vector<std::function<void()>> posted_;
    std::deque<std::shared_ptr<Overlay>> overlays_;
    std::vector<Toast> toasts_;
    std::optional<Panel> panel_;
    HostCounters counters_;
    Renderer* renderer_ = nullptr;
    // The UI's own setting while an overlay holds the pointer.
    std::optional<bool> uiReadsInput_;
};

}  // namespace bs
