#include "platform/host/simulated_host.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/drawing/drawing.h"
#include "platform/host/simulated_game_panel_manager.h"
#include "platform/host/simulated_interstitial_ad.h"
#include "platform/host/simulated_rewarded_video_ad.h"
#include "platform/i18n/strings.h"
#include "platform/input/input_module.h"
#include "platform/ui/ui.h"

namespace bs {
namespace {

// Seconds a skipping viewer keeps a video, and a sidebar stays without a player to close it.
constexpr float kSkipAfterSeconds = 1.0f;
constexpr float kUnattendedSidebarSeconds = 1.0f;
// Seconds the game panel card stays before it goes by itself: it sits over the board.
constexpr float kPanelSeconds = 8.0f;
// Seconds a toast takes to fade out after its time is up.
constexpr float kToastFadeSeconds = 0.4f;

const StringKey kMoreGames{"host.moreGames"}, kOpenGame{"host.openGame"};
const StringKey kPanelGames[] = {StringKey{"host.panelGame"},  StringKey{"host.panelGame2"}, StringKey{"host.panelGame3"},
                                 StringKey{"host.panelGame4"}, StringKey{"host.panelGame5"}, StringKey{"host.panelGame6"},
                                 StringKey{"host.panelGame7"}, StringKey{"host.panelGame8"}, StringKey{"host.panelGame9"}};

}  // namespace

SimulatedHost::SimulatedHost(HostSettings settings, std::optional<LaunchQuery> query,
                             std::unique_ptr<HostPresenter> presenter, HttpTransportFactory transport)
    : settings_(std::move(settings)),
      query_(std::move(query)),
      presenter_(std::move(presenter)),
      makeTransport_(std::move(transport)) {
    if (settings_.panel) panelManager_ = std::make_unique<SimulatedGamePanelManager>();
}

SimulatedHost::~SimulatedHost() {
    if (uiReadsInput_)
        if (UISystem* ui = UISystem::instance()) ui->readsInput = *uiReadsInput_;
}

SimulatedHost* SimulatedHost::instance() {
    Engine* e = Engine::current();
    return e ? e->module<SimulatedHost>() : nullptr;
}

// ---- HostSdk -----------------------------------------------------------------------------

void SimulatedHost::InitSDK(std::function<void(int, const Json&)> callback) {
    if (!callback) return;
    Post([callback = std::move(callback)] { callback(0, Json{{"host", "desktop"}, {"ads", "simulated"}}); });
}

GamePanelManager* SimulatedHost::GetGamePanelManager() { return panelManager_.get(); }

LaunchOptions SimulatedHost::GetLaunchOptionsSync() { return LaunchOptions{query_}; }

std::shared_ptr<RewardedVideoAd> SimulatedHost::CreateRewardedVideoAd(RewardedVideoAdParams params) {
    ++counters_.rewardedVideosRequested;
    if (settings_.ads == AdsMode::none) return nullptr;
    return std::make_shared<SimulatedRewardedVideoAd>(std::move(params));
}

std::shared_ptr<InterstitialAd> SimulatedHost::CreateInterstitialAd(InterstitialAdParams) {
    ++counters_.interstitialsRequested;
    if (settings_.ads == AdsMode::none) return nullptr;
    return std::make_shared<SimulatedInterstitialAd>();
}

void SimulatedHost::Request(const std::string& url, HttpRequestOptions options, HttpCallback success,
                          HttpCallback fail) {
    if (url.empty()) {
        ++counters_.requestsNotSent;
        Log::Info("host: request not sent, no URL is set");
        Post([fail = std::move(fail)] {
            if (fail) fail(HttpResponse{0, "", "not sent: no URL is set"});
        });
        return;
    }
    HttpJob job;
    job.url = url;
    job.method = options.method;
    job.body = std::move(options.data);
    if (options.header.is_object())
        for (auto it = options.header.begin(); it != options.header.end(); ++it)
            job.headers.push_back(it.key() + ": " +
                                  (it->is_string() ? it->get<std::string>() : ToCompactText(*it)));
    job.connectTimeoutMs = static_cast<long>(settings_.connectTimeoutSeconds * 1000);
    job.totalTimeoutMs = static_cast<long>(settings_.requestTimeoutSeconds * 1000);
    if (!http_) http_ = makeTransport_();
    uint64_t id = http_->Send(std::move(job));
    ++counters_.requestsSent;
    requests_.push_back(PendingRequest{id, std::move(success), std::move(fail)});
}

void SimulatedHost::NavigateToScene(const Json& data, std::function<void()> success, std::function<void()> complete,
                                  AdErrorCallback error) {
    bool sidebar = data.is_object() && data.contains("scene") && data["scene"] == "sidebar";
    if (sidebar) {
        auto overlay = std::make_shared<Overlay>();
        overlay->kind = HostOverlayView::Kind::sidebar;
        Present(overlay);
    }
    Post([sidebar, success = std::move(success), complete = std::move(complete), error = std::move(error)] {
        if (sidebar) {
            if (success) success();
        } else if (error) {
            error(1, "no such host scene");
        }
        if (complete) complete();
    });
}

void SimulatedHost::ShowToast(const std::string& message) {
    Log::Info("host: toast \"" + message + "\"");
    toasts_.push_back(Toast{message, 0});
    ++counters_.toastsShown;
    counters_.recentToasts.push_back(message);
    while (counters_.recentToasts.size() > kRecentToasts) counters_.recentToasts.pop_front();
    presenter_->ToastShown(message, settings_.toastSeconds);
}

// ---- the host step -----------------------------------------------------------------------

void SimulatedHost::Post(std::function<void()> call) { posted_.push_back(std::move(call)); }

void SimulatedHost::Present(std::shared_ptr<Overlay> overlay) { overlays_.push_back(std::move(overlay)); }

void SimulatedHost::ShowPanel(GamePanelCount count, GamePanelSize size, float top, float left) {
    // The games it recommends; a real host fills these from the query.
    static const HostPanelTile kGames[] = {
        {kPanelGames[0], "", "", {0.96f, 0.42f, 0.42f, 1}, {}}, {kPanelGames[1], "", "", {0.30f, 0.55f, 1.00f, 1}, {}},
        {kPanelGames[2], "", "", {0.18f, 0.76f, 0.49f, 1}, {}}, {kPanelGames[3], "", "", {1.00f, 0.70f, 0.28f, 1}, {}},
        {kPanelGames[4], "", "", {0.62f, 0.42f, 0.88f, 1}, {}}, {kPanelGames[5], "", "", {0.93f, 0.36f, 0.66f, 1}, {}},
        {kPanelGames[6], "", "", {0.20f, 0.70f, 0.82f, 1}, {}}, {kPanelGames[7], "", "", {0.95f, 0.55f, 0.20f, 1}, {}},
        {kPanelGames[8], "", "", {0.45f, 0.62f, 0.30f, 1}, {}},
    };
    // Icon side by size; the card is the icon with a margin and the caption below it.
    static constexpr float kIconSides[] = {36, 42, 48};
    constexpr float kMargin = 4, kCaptionHeight = 24, kCloseMark = 18;
    const float icon = kIconSides[std::clamp(static_cast<int>(size), 0, 2)];
    HostPanelView v;
    v.count = count;
    v.card = Rect{left, top, icon + 2 * kMargin, icon + kMargin + kCaptionHeight};
    v.icons = Rect{left + kMargin, top + kMargin, icon, icon};
    v.caption = Rect{left, top + kMargin + icon, v.card.width, kCaptionHeight};
    v.closeMark = Rect{left + v.card.width - kCloseMark + 6, top - 6, kCloseMark, kCloseMark};
    v.tiles.assign(std::begin(kGames), std::begin(kGames) + static_cast<int>(count));
    // One icon, or a grid of two or three a side.
    const int perSide = count == GamePanelCount::nine ? 3 : count == GamePanelCount::four ? 2 : 1;
    constexpr float kGap = 2;
    const float tile = (icon - kGap * static_cast<float>(perSide - 1)) / static_cast<float>(perSide);
    for (size_t i = 0; i < v.tiles.size(); ++i) {
        const auto row = static_cast<float>(static_cast<int>(i) / perSide);
        const auto column = static_cast<float>(static_cast<int>(i) % perSide);
        v.tiles[i].rect = Rect{v.icons.x + column * (tile + kGap), v.icons.y + row * (tile + kGap), tile, tile};
    }
    panel_ = Panel{std::move(v), 0};
}

void SimulatedHost::OpenPanelGame(size_t index) {
    if (!panel_ || index >= panel_->view.tiles.size()) return;
    const std::string name = Strings::Text(panel_->view.tiles[index].key);
    Strings* strings = Strings::instance();
    ShowToast(strings ? strings->Format(kOpenGame, {{"game", name}}) : name);
}

Vector2 SimulatedHost::ScreenSize() const {
    // The renderer's logical screen; a run without one (tests) has the game's 540 x 960.
    const Renderer* renderer = Renderer::instance();
    if (!renderer) return {540, 960};
    return {static_cast<float>(renderer->logicalWidth()), static_cast<float>(renderer->logicalHeight())};
}

Rect SimulatedHost::CloseButtonRect(HostOverlayView::Kind kind) const {
    const auto [w, h] = ScreenSize();
    switch (kind) {
        case HostOverlayView::Kind::rewardedVideo: return Rect{w - 130, 24, 106, 52};
        case HostOverlayView::Kind::interstitial: return Rect{w / 2 + 130, h / 2 - 310, 70, 52};
        case HostOverlayView::Kind::sidebar: return Rect{w - 130, 24, 106, 52};
    }
    return {};
}

std::optional<HostOverlayView> SimulatedHost::overlay() const {
    if (overlays_.empty()) return std::nullopt;
    const Overlay& o = *overlays_.front();
    HostOverlayView v;
    v.kind = o.kind;
    v.secondsLeft = std::max(0.0f, o.length - o.elapsed);
    v.closable = o.kind != HostOverlayView::Kind::interstitial || o.elapsed >= o.length;
    Rect r = CloseButtonRect(o.kind);
    v.closeButton = Rect{r.x, ScreenSize().y - r.y - r.height, r.width, r.height};
    v.elapsed = o.elapsed;
    v.length = o.length;
    return v;
}

size_t SimulatedHost::overlaysQueued() const { return overlays_.empty() ? 0 : overlays_.size() - 1; }

std::vector<HostToastView> SimulatedHost::toasts() const {
    std::vector<HostToastView> out;
    for (const Toast& t : toasts_) {
        float opacity = t.age <= settings_.toastSeconds
                            ? 1.0f
                            : std::max(0.0f, 1.0f - (t.age - settings_.toastSeconds) / kToastFadeSeconds);
        out.push_back(HostToastView{t.text, opacity});
    }
    return out;
}

std::optional<HostPanelView> SimulatedHost::panel() const {
    if (!panel_) return std::nullopt;
    // The words are looked up as the card is shown, so a change of language shows at once.
    HostPanelView v = panel_->view;
    for (HostPanelTile& t : v.tiles) {
        t.name = Strings::Text(t.key);
        t.glyph = t.name.empty() ? std::string() : t.name.substr(0, Utf8SequenceLength(t.name[0]));
    }
    v.captionText = Strings::Text(kMoreGames);
    return v;
}

float SimulatedHost::toastBottom() const {
    const float h = ScreenSize().y;
    // What the game's UI shows, as bands of the screen (top, bottom), with a little air.
    constexpr float kAir = 8, kTopLimit = 16, kBottomLimit = 24;
    std::vector<std::pair<float, float>> taken;
    if (const UISystem* ui = UISystem::instance())
        for (const Rect& r : ui->ShownRects()) taken.emplace_back(h - r.y - r.height - kAir, h - r.y + kAir);
    std::sort(taken.begin(), taken.end());
    std::vector<std::pair<float, float>> free;
    float from = kTopLimit;
    for (const auto& [top, bottom] : taken) {
        if (top > from) free.emplace_back(from, std::min(top, h - kBottomLimit));
        from = std::max(from, bottom);
    }
    if (from < h - kBottomLimit) free.emplace_back(from, h - kBottomLimit);
    const float preferred = h - kToastBottom;
    for (auto it = free.rbegin(); it != free.rend(); ++it) {
        const auto [top, bottom] = *it;
        if (bottom - top < kToastRoom) continue;
        return std::max(std::min(bottom, preferred), top + kToastRoom);
    }
    auto tallest = std::max_element(free.begin(), free.end(), [](const auto& a, const auto& b) {
        return a.second - a.first < b.second - b.first;
    });
    return tallest != free.end() ? tallest->second : preferred;
}

size_t SimulatedHost::requestsInFlight() const { return http_ ? http_->pending() : 0; }

void SimulatedHost::Close(bool byPlayer) {
    std::shared_ptr<Overlay> o = overlays_.front();
    overlays_.pop_front();
    bool watched = o->kind == HostOverlayView::Kind::rewardedVideo && o->elapsed >= o->length;
    if (o->kind == HostOverlayView::Kind::rewardedVideo)
        Log::Info(std::string("host: rewarded video closed ") + (byPlayer ? "by the player " : "") +
                  (watched ? "after its end" : "before its end"));
    if (o->onClose) o->onClose(watched);
}

bool SimulatedHost::CloseOverlayByPlayer() {
    if (overlays_.empty()) return false;
    std::optional<HostOverlayView> view = overlay();
    if (!view || !view->closable) return false;
    Close(true);
    return true;
}

void SimulatedHost::BeginFrame() {
    presenter_->BeginStep(*this);
    Engine& engine = Engine::instance();
    float dt = engine.unscaledDeltaTime();
    InputModule* input = engine.module<InputModule>();

    // The pointer: an overlay in front takes all of it, the panel card what lands on it.
    Vector2 pointer;
    bool down = false, held = false, up = false;
    if (input) {
        Vector2 p = input->pointerPosition();
        pointer = {p.x, ScreenSize().y - p.y};
        down = input->buttonDown(0);
        held = input->buttonHeld(0);
        up = input->buttonUp(0);
    }
    bool overPanel = panel_ && (panel_->view.card.Contains(pointer) || panel_->view.closeMark.Contains(pointer)) &&
                     (down || held || up);
    bool block = !overlays_.empty() || overPanel;
    if (UISystem* ui = UISystem::instance()) {
        if (block && !uiReadsInput_) {
            uiReadsInput_ = ui->readsInput;
            ui->readsInput = false;
        } else if (!block && uiReadsInput_) {
            ui->readsInput = *uiReadsInput_;
            uiReadsInput_.reset();
        }
    }
    if (!overlays_.empty()) {
        Overlay& o = *overlays_.front();
        o.elapsed += dt;
        std::optional<HostOverlayView> view = overlay();
        if (up && view->closable && CloseButtonRect(o.kind).Contains(pointer)) {
            Close(true);
        } else if (settings_.ads != AdsMode::player) {
            // No player at the keyboard: each overlay ends by itself.
            bool done = false;
            switch (o.kind) {
                case HostOverlayView::Kind::rewardedVideo:
                    done = settings_.ads == AdsMode::skip ? o.elapsed >= std::min(kSkipAfterSeconds, o.length * 0.5f)
                                                          : o.elapsed >= o.length;
                    break;
                case HostOverlayView::Kind::interstitial: done = o.elapsed >= o.length; break;
                case HostOverlayView::Kind::sidebar: done = o.elapsed >= kUnattendedSidebarSeconds; break;
            }
            if (done) Close(false);
        }
    } else if (overPanel && up) {
        if (panel_->view.closeMark.Contains(pointer)) {
            panel_.reset();
        } else {
            const std::vector<HostPanelTile>& tiles = panel_->view.tiles;
            for (size_t i = 0; i < tiles.size(); ++i)
                if (tiles[i].rect.Contains(pointer)) OpenPanelGame(i);
        }
    }

    if (panel_ && (panel_->age += dt) >= kPanelSeconds) panel_.reset();
    for (Toast& t : toasts_) t.age += dt;
    std::erase_if(toasts_, [&](const Toast& t) { return t.age >= settings_.toastSeconds + kToastFadeSeconds; });

    // Calls queued during them wait for the next step.
    std::vector<std::function<void()>> due;
    due.swap(posted_);
    for (auto& call : due) call();

    DeliverAnswers();
}

void SimulatedHost::DeliverAnswers() {
    if (http_) {
        for (auto& [id, result] : http_->TakeFinished()) {
            auto it = std::find_if(requests_.begin(), requests_.end(), [id = id](const PendingRequest& r) { return r.id == id; });
            if (it == requests_.end()) continue;
            PendingRequest request = std::move(*it);
            requests_.erase(it);
            HttpResponse response{result.status, std::move(result.body), std::move(result.error)};
            bool ok = result.answered && result.status < 400;
            if (!ok && response.errMsg.empty()) response.errMsg = "HTTP status " + std::to_string(result.status);
            if (ok) {
                ++counters_.requestsAnswered;
                if (request.success) request.success(response);
            } else {
                ++counters_.requestsFailed;
                if (request.fail) request.fail(response);
            }
        }
    }
}

void SimulatedHost::Render() { presenter_->Present(*this); }

}  // namespace bs
