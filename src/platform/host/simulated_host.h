#pragma once
// The host SDK as this program offers it where no real mini-game host runs: rewarded videos,
// interstitials, the sidebar, toasts and the game panel with their timers and callbacks, launch
// options from the command line, HTTP through a transport. One set of rules for every build;
// the presenter shows it (drawn into the frame, or as the page's elements) and the transport
// carries its requests (libcurl, or the page's fetch).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/host/host_presenter.h"
#include "platform/host/host_sdk.h"
#include "platform/host/host_settings.h"
#include "platform/host/http_transport.h"

namespace bs {

class SimulatedGamePanelManager;

/// What the host has done this run (dumps and tests read it).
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
    /// Real seconds it has been in front, and the video's length or the interstitial's wait.
    float elapsed = 0, length = 0;
};

/// A toast on screen.
struct HostToastView {
    std::string text;
    /// 1 while it stays, then down to 0 as it fades.
    float opacity = 1;
};

/// One recommended game on the panel card: its icon is `glyph` in white on `color`.
struct HostPanelTile {
    /// The string table's key of its name; `name` and `glyph` (the name's first character)
    /// are looked up from it in the language in use.
    std::string_view key;
    std::string name;
    std::string glyph;
    Color color;
    /// Its icon: logical pixels, origin top-left; a click there opens the game (OpenPanelGame).
    Rect rect;
};

/// The game panel card on screen: a compact entry, as hosts show recommendations beside a
/// game, with one icon (or a grid of four or nine small ones) above its caption.
struct HostPanelView {
    GamePanelCount count = GamePanelCount::one;
    /// Where it sits: logical pixels, origin top-left.
    Rect card;
    /// Where the icons go within it, and the caption below them.
    Rect icons, caption;
    /// The close mark at its top-right corner.
    Rect closeMark;
    /// The games shown, `count` of them, first one first.
    std::vector<HostPanelTile> tiles;
    std::string captionText;
};

/// The host module. Add it after the input module and before the UI system: while an overlay
/// is in front, it takes the pointer and the game's buttons see none of it.
class SimulatedHost : public HostSdk {
public:
    /// Texts kept in HostCounters::recentToasts.
    static constexpr size_t kRecentToasts = 5;

    SimulatedHost(HostSettings settings, std::optional<LaunchQuery> query, std::unique_ptr<HostPresenter> presenter,
                  HttpTransportFactory transport);
    ~SimulatedHost() override;
    SimulatedHost(const SimulatedHost&) = delete;
    SimulatedHost& operator=(const SimulatedHost&) = delete;

    /// The running engine's host, or null.
    static SimulatedHost* instance();

    // ---- HostSdk ----
    void InitSDK(std::function<void(int code, const Json& environment)> callback) override;
    GamePanelManager* GetGamePanelManager() override;
    LaunchOptions GetLaunchOptionsSync() override;
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideoAd(RewardedVideoAdParams params) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(InterstitialAdParams params) override;
    void Request(const std::string& url, HttpRequestOptions options, HttpCallback success, HttpCallback fail) override;
    void NavigateToScene(const Json& data, std::function<void()> success, std::function<void()> complete,
                         AdErrorCallback error) override;
    /// Logged, counted, and on screen for `toastSeconds` of the settings, then fading; toasts
    /// shown together stack, the newest at the bottom.
    void ShowToast(const std::string& message) override;
    bool OverlayInFront() const override { return !overlays_.empty(); }

    // ---- EngineModule ----
    /// Frame step 2, after input: the overlay in front takes the pointer, timers run on real
    /// time, then every callback due is called: ads, navigation, initialisation, HTTP answers.
    void BeginFrame() override;
    /// Hands what is on screen to the presenter.
    void Render() override;

    // ---- what the player sees ----
    /// The overlay in front, or nothing.
    std::optional<HostOverlayView> overlay() const;
    /// Overlays waiting behind the one in front.
    size_t overlaysQueued() const;
    /// Toasts on screen, oldest first.
    std::vector<HostToastView> toasts() const;
    /// Where the bottom of the toast stack goes, logical pixels from the top: in the lowest band
    /// of the screen that the game's UI leaves free and that holds kToastRoom, no lower than
    /// kToastBottom; without such a band, at the foot of the tallest free one. So a toast covers
    /// neither a button nor a panel where the screen has room for it.
    float toastBottom() const;
    /// Height a stack of toasts is given room for: three lines of the drawn toast.
    static constexpr float kToastRoom = 124;
    /// The stack's bottom where nothing is in the way, logical pixels above the screen's foot.
    static constexpr float kToastBottom = 84;
    /// The game panel card, when one is on screen. It goes when its close mark is clicked, or
    /// by itself after about eight seconds.
    std::optional<HostPanelView> panel() const;
    /// Where the close button of an overlay of `kind` sits: logical pixels, origin top-left.
    Rect CloseButtonRect(HostOverlayView::Kind kind) const;
    const HostCounters& counters() const { return counters_; }
    const HostSettings& settings() const { return settings_; }
    /// HTTP requests still on their way.
    size_t requestsInFlight() const;
    HostPresenter& presenter() { return *presenter_; }

    /// The player's click on the close button of the overlay in front: closes it when it may be
    /// closed now (a presenter that shows its own button calls it from BeginStep). Returns
    /// whether it closed.
    bool CloseOverlayByPlayer();
    /// The close mark of the game panel card.
    void ClosePanel() { panel_.reset(); }
    /// A click on the card's game `index`: a real host would open that game; this one says so
    /// in a toast (host.openGame with the game's name). Nothing without a card or such a game.
    void OpenPanelGame(size_t index);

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
        HostPanelView view;
        float age = 0;
    };
    struct PendingRequest {
        uint64_t id = 0;
        HttpCallback success, fail;
    };
    void Close(bool byPlayer);
    void DeliverAnswers();
    Vector2 ScreenSize() const;

    HostSettings settings_;
    std::optional<LaunchQuery> query_;
    std::unique_ptr<HostPresenter> presenter_;
    HttpTransportFactory makeTransport_;
    std::unique_ptr<SimulatedGamePanelManager> panelManager_;
    std::unique_ptr<HttpTransport> http_;
    std::vector<PendingRequest> requests_;
    std::vector<std::function<void()>> posted_;
    std::deque<std::shared_ptr<Overlay>> overlays_;
    std::vector<Toast> toasts_;
    std::optional<Panel> panel_;
    HostCounters counters_;
    // The UI's own setting while an overlay holds the pointer.
    std::optional<bool> uiReadsInput_;
};

}  // namespace bs
