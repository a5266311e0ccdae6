#pragma once
// The mini-game host's SDK as the game sees it: initialisation, the game panel, launch options,
// rewarded videos and interstitials, HTTP requests, navigation to host scenes, toasts and the
// key-value store. Every callback runs on the main thread during the host module's frame step
// (frame step 2, right after input), never from inside the call that asked for it.
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/json.h"
#include "platform/scene/engine.h"
#include "platform/store/store_entries.h"

namespace bs {

/// Tiles on a game panel.
enum class GamePanelCount { one = 1, four = 4, nine = 9 };
/// Size of a game panel's card.
enum class GamePanelSize { small = 0, medium = 1, large = 2 };

/// A card of recommended games.
class GamePanel {
public:
    virtual ~GamePanel() = default;
    /// Puts the card on screen.
    virtual void Show() = 0;
    /// Takes the card off the screen (nothing when it is not there).
    virtual void Hide() = 0;
};

/// Makes game panels.
class GamePanelManager {
public:
    virtual ~GamePanelManager() = default;
    /// A panel of `count` tiles for the games `query` names, placed by `position` ({"top": px,
    /// "left": px}); null when the host cannot make one.
    virtual std::shared_ptr<GamePanel> CreateGamePanel(GamePanelCount count, const Json& query, GamePanelSize size,
                                                       const Json& position) = 0;
};

/// The launch query: entries in the order the host gives them; a value may be absent.
using LaunchQuery = std::vector<std::pair<std::string, std::optional<std::string>>>;

/// What the host was launched with.
struct LaunchOptions {
    /// The query map, or nothing when the host passed none.
    std::optional<LaunchQuery> query;
};

/// A rewarded video closed: whether it was watched to its end, and an extra code callers ignore.
using VideoCloseCallback = std::function<void(bool watchedToEnd, int code)>;
/// An ad failed: the host's error code and message.
using AdErrorCallback = std::function<void(int code, const std::string& message)>;

/// What a rewarded video is created with.
struct RewardedVideoAdParams {
    std::string adUnitId;
    VideoCloseCallback closeCallback;
    AdErrorCallback errorCallback;
    /// Several videos in a row for growing rewards; the game uses single-ad mode (false).
    bool multiton = false;
    std::vector<std::string> multitonRewardMessages;
    int multitonRewardTimes = 0;
    bool progressTip = false;
};

/// One rewarded video; made per request, never reused.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    /// Fetches the video; a failure reaches the error callback.
    virtual void Load() = 0;
    /// Plays it once loaded; the close callback reports how it ended.
    virtual void Show() = 0;
};

/// What an interstitial is created with.
struct InterstitialAdParams {
    std::string interstitialAdId;
};

/// One interstitial; made per request. Its events fire on the main thread, after the call
/// that caused them has returned, so handlers subscribed right after Load() see them.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Load() = 0;
    virtual void Show() = 0;
    /// True once loaded and not yet shown.
    virtual bool IsLoaded() const = 0;
    virtual void OnLoad(std::function<void()> handler) = 0;
    virtual void OnClose(std::function<void()> handler) = 0;
    virtual void OnError(AdErrorCallback handler) = 0;
};

/// Options of an HTTP request.
struct HttpRequestOptions {
    /// Header names to values (strings).
    Json header = Json::object();
    std::string method = "GET";
    /// The request body.
    std::string data;
};

/// What came back (or why nothing did).
struct HttpResponse {
    /// HTTP status, 0 when no answer arrived.
    int statusCode = 0;
    std::string data;
    /// Empty on success; the transport's or the host's reason otherwise.
    std::string errMsg;
};

using HttpCallback = std::function<void(const HttpResponse& response)>;

/// The host SDK: one per run, an engine module. Game code reaches it through instance().
class HostSdk : public EngineModule {
public:
    /// The host module of the running engine, or null when the run has none.
    static HostSdk* instance();

    /// Starts the SDK; `callback` gets 0 and the container environment on success.
    virtual void InitSDK(std::function<void(int code, const Json& environment)> callback) = 0;
    /// The game-panel manager, or null when the host offers none.
    virtual GamePanelManager* GetGamePanelManager() = 0;
    /// The launch options, read at once.
    virtual LaunchOptions GetLaunchOptionsSync() = 0;
    /// A rewarded video, or null when the host cannot create one.
    virtual std::shared_ptr<RewardedVideoAd> CreateRewardedVideoAd(RewardedVideoAdParams params) = 0;
    /// An interstitial, or null when the host cannot create one.
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(InterstitialAdParams params) = 0;
    /// Sends a request and returns at once; exactly one of the callbacks follows: `success` for
    /// an answer with a status below 400, `fail` for anything else (no connection, time-out,
    /// an error status, a request the host does not send).
    virtual void Request(const std::string& url, HttpRequestOptions options, HttpCallback success,
                         HttpCallback fail) = 0;
    /// Opens a host scene ({"scene": "sidebar"}); success or error, then complete.
    virtual void NavigateToScene(const Json& data, std::function<void()> success, std::function<void()> complete,
                                 AdErrorCallback error) = 0;
    /// A short message at the bottom of the screen.
    virtual void ShowToast(const std::string& message) = 0;
    /// True while the host shows something in front of the game (an ad, a host sheet), which
    /// covers whatever the game draws.
    virtual bool OverlayInFront() const { return false; }
};

/// The key-value store the game keeps its records in. It is the host's storage when the host
/// offers one, else the engine's persistent store (the simulated host offers none). Main thread.
struct HostStorage {
    /// The integer under `key`, or `defaultValue`. A stored value beyond `min` to `max` is
    /// clamped to them, and a string under the key gives `defaultValue`, either with a log line
    /// naming the key and the value.
    static int GetInt(std::string_view key, int defaultValue, int min = INT_MIN, int max = INT_MAX);
    /// Stores an integer; kept across runs.
    static void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue`.
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    /// Stores a string; kept across runs.
    static void SetString(std::string_view key, std::string_view value);
    /// Stores several values (integers or strings) together: kept across runs all of them or
    /// none, whatever happens to the program meanwhile.
    static void SetAll(const StoreEntries& entries);
    /// Stores values that go to the medium only together with the next change (or at a Flush,
    /// or at exit): values that must not be kept without the change that follows them.
    static void SetAllWithNextChange(const StoreEntries& entries);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// Waits up to `wait` until every change so far is on the medium; true when it is. For a
    /// change that a crash right after it must not undo.
    static bool Flush(std::chrono::milliseconds wait);
};

}  // namespace bs
