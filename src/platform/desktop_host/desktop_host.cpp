#include "platform/desktop_host/desktop_host.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/curl/http_client.h"
#include "platform/desktop_host/desktop_game_panel_manager.h"
#include "platform/desktop_host/desktop_interstitial_ad.h"
#include "platform/desktop_host/desktop_rewarded_video_ad.h"
#include "platform/drawing/drawing.h"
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

const Color kWhite{1, 1, 1, 1};

std::string Seconds(float s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, s)))); }

}  // namespace

DesktopHost::DesktopHost(HostSettings settings, std::optional<LaunchQuery> query)
    : settings_(std::move(settings)), query_(std::move(query)) {
    if (settings_.panel) panelManager_ = std::make_unique<DesktopGamePanelManager>();
}

DesktopHost::~DesktopHost() {
    DisconnectRenderer();
    if (uiReadsInput_)
        if (UISystem* ui = UISystem::instance()) ui->readsInput = *uiReadsInput_;
}

DesktopHost* DesktopHost::instance() {
    Engine* e = Engine::current();
    return e ? e->module<DesktopHost>() : nullptr;
}

// ---- HostSdk -----------------------------------------------------------------------------

void DesktopHost::InitSDK(std::function<void(int, const Json&)> callback) {
    if (!callback) return;
    Post([callback = std::move(callback)] { callback(0, Json{{"host", "desktop"}, {"ads", "simulated"}}); });
}

GamePanelManager* DesktopHost::GetGamePanelManager() { return panelManager_.get(); }

LaunchOptions DesktopHost::GetLaunchOptionsSync() { return LaunchOptions{query_}; }

std::shared_ptr<RewardedVideoAd> DesktopHost::CreateRewardedVideoAd(RewardedVideoAdParams params) {
    ++counters_.rewardedVideosRequested;
    if (settings_.ads == AdsMode::none) return nullptr;
    return std::make_shared<DesktopRewardedVideoAd>(std::move(params));
}

std::shared_ptr<InterstitialAd> DesktopHost::CreateInterstitialAd(InterstitialAdParams) {
    ++counters_.interstitialsRequested;
    if (settings_.ads == AdsMode::none) return nullptr;
    return std::make_shared<DesktopInterstitialAd>();
}

void DesktopHost::Request(const std::string& url, HttpRequestOptions options, HttpCallback success,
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
    if (!http_) http_ = std::make_unique<HttpClient>();
    uint64_t id = http_->Send(std::move(job));
    ++counters_.requestsSent;
    requests_.push_back(PendingRequest{id, std::move(success), std::move(fail)});
}

void DesktopHost::NavigateToScene(const Json& data, std::function<void()> success, std::function<void()> complete,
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

void DesktopHost::ShowToast(const std::string& message) {
    Log::Info("host: toast \"" + message + "\"");
    toasts_.push_back(Toast{message, 0});
    ++counters_.toastsShown;
    counters_.recentToasts.push_back(message);
    while (counters_.recentToasts.size() > kRecentToasts) counters_.recentToasts.pop_front();
}

// ---- the host step -----------------------------------------------------------------------

void DesktopHost::Post(std::function<void()> call) { posted_.push_back(std::move(call)); }

void DesktopHost::Present(std::shared_ptr<Overlay> overlay) { overlays_.push_back(std::move(overlay)); }

void DesktopHost::ShowPanel(GamePanelCount count, GamePanelSize size, float top, float left) {
    static constexpr float kWidths[] = {170, 210, 250};
    static constexpr float kHeights[] = {110, 140, 170};
    int i = std::clamp(static_cast<int>(size), 0, 2);
    panel_ = Panel{count, size, Rect{left, top, kWidths[i], kHeights[i]}, 0};
}

float DesktopHost::ScreenWidth() const { return renderer_ ? static_cast<float>(renderer_->logicalWidth()) : 540.0f; }
float DesktopHost::ScreenHeight() const {
    return renderer_ ? static_cast<float>(renderer_->logicalHeight()) : 960.0f;
}

Rect DesktopHost::CloseButtonRect(const Overlay& o) const {
    float w = ScreenWidth(), h = ScreenHeight();
    switch (o.kind) {
        case HostOverlayView::Kind::rewardedVideo: return Rect{w - 130, 24, 106, 52};
        case HostOverlayView::Kind::interstitial: return Rect{w / 2 + 130, h / 2 - 310, 70, 52};
        case HostOverlayView::Kind::sidebar: return Rect{w - 130, 24, 106, 52};
    }
    return {};
}

std::optional<HostOverlayView> DesktopHost::overlay() const {
    if (overlays_.empty()) return std::nullopt;
    const Overlay& o = *overlays_.front();
    HostOverlayView v;
    v.kind = o.kind;
    v.secondsLeft = std::max(0.0f, o.length - o.elapsed);
    v.closable = o.kind != HostOverlayView::Kind::interstitial || o.elapsed >= o.length;
    Rect r = CloseButtonRect(o);
    v.closeButton = Rect{r.x, ScreenHeight() - r.y - r.height, r.width, r.height};
    return v;
}

size_t DesktopHost::overlaysQueued() const { return overlays_.empty() ? 0 : overlays_.size() - 1; }

std::vector<std::string> DesktopHost::toastsOnScreen() const {
    std::vector<std::string> out;
    for (const Toast& t : toasts_) out.push_back(t.text);
    return out;
}

std::optional<Rect> DesktopHost::panelCard() const {
    if (!panel_) return std::nullopt;
    return panel_->card;
}

size_t DesktopHost::requestsInFlight() const { return http_ ? http_->pending() : 0; }

void DesktopHost::Close(bool byPlayer) {
    std::shared_ptr<Overlay> o = overlays_.front();
    overlays_.pop_front();
    bool watched = o->kind == HostOverlayView::Kind::rewardedVideo && o->elapsed >= o->length;
    if (o->kind == HostOverlayView::Kind::rewardedVideo)
        Log::Info(std::string("host: rewarded video closed ") + (byPlayer ? "by the player " : "") +
                  (watched ? "after its end" : "before its end"));
    if (o->onClose) o->onClose(watched);
}

bool DesktopHost::CloseOverlayByPlayer() {
    if (overlays_.empty()) return false;
    std::optional<HostOverlayView> view = overlay();
    if (!view || !view->closable) return false;
    Close(true);
    return true;
}

void DesktopHost::BeginFrame() {
    Engine& engine = Engine::instance();
    float dt = engine.unscaledDeltaTime();
    InputModule* input = engine.module<InputModule>();

    // The pointer: an overlay in front takes all of it, the panel card what lands on it.
    Vector2 pointer;
    bool down = false, held = false, up = false;
    if (input) {
        Vector2 p = input->pointerPosition();
        pointer = {p.x, ScreenHeight() - p.y};
        down = input->buttonDown(0);
        held = input->buttonHeld(0);
        up = input->buttonUp(0);
    }
    bool overPanel = panel_ && panel_->card.Contains(pointer) && (down || held || up);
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
        if (up && view->closable && CloseButtonRect(o).Contains(pointer)) {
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
    } else if (overPanel && up && pointer.x >= panel_->card.x + panel_->card.width - 36 &&
               pointer.y <= panel_->card.y + 32) {
        panel_.reset();  // its close mark
    }

    if (panel_ && (panel_->age += dt) >= kPanelSeconds) panel_.reset();
    for (Toast& t : toasts_) t.age += dt;
    std::erase_if(toasts_, [&](const Toast& t) { return t.age >= settings_.toastSeconds + kToastFadeSeconds; });

    // Calls queued during them wait for the next step.
    std::vector<std::function<void()>> due;
    due.swap(posted_);
    for (auto& call : due) call();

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

// ---- drawing -----------------------------------------------------------------------------

void DesktopHost::ConnectRenderer() {
    if (renderer_) return;
    Engine* e = Engine::current();
    renderer_ = e ? e->module<Renderer>() : nullptr;
    if (renderer_) renderer_->AddScreenDrawer(this);
}

void DesktopHost::DisconnectRenderer() {
    // The engine takes modules down one by one: a renderer it still lists is alive.
    Engine* e = Engine::current();
    if (renderer_ && e && e->module<Renderer>() == renderer_) renderer_->RemoveScreenDrawer(this);
    renderer_ = nullptr;
}

void DesktopHost::Render() { ConnectRenderer(); }

void DesktopHost::DrawScreen(RenderSurface& s) {
    if (panel_) DrawPanel(s, *panel_);
    if (!overlays_.empty()) {
        const Overlay& o = *overlays_.front();
        switch (o.kind) {
            case HostOverlayView::Kind::rewardedVideo: DrawVideo(s, o); break;
            case HostOverlayView::Kind::interstitial: DrawInterstitial(s, o); break;
            case HostOverlayView::Kind::sidebar: DrawSidebar(s); break;
        }
    }
    DrawToasts(s);
}

void DesktopHost::DrawVideo(RenderSurface& s, const Overlay& o) {
    float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    s.FillRect(Rect{0, 0, w, h}, Color{0.04f, 0.04f, 0.07f, 1});
    // The "video": bands sliding across a screen-wide frame, so motion shows that it plays.
    Rect frame{0, h * 0.25f, w, h * 0.45f};
    s.FillRect(frame, Color{0.12f, 0.18f, 0.32f, 1});
    float shift = std::fmod(o.elapsed * 120.0f, 90.0f);
    for (float x = -90 + shift; x < w; x += 90)
        s.FillRect(Rect{std::max(0.0f, x), frame.y, std::min(45.0f, w - std::max(0.0f, x)), frame.height},
                   Color{0.2f, 0.3f, 0.55f, 1});
    TextStyle big{44, TextAnchor::MiddleCenter, true};
    s.DrawText("精彩游戏视频", big, Rect{0, frame.y + frame.height / 2 - 40, w, 80}, kWhite);
    // Progress along the bottom of the frame.
    float progress = o.length > 0 ? std::min(1.0f, o.elapsed / o.length) : 1.0f;
    s.FillRect(Rect{0, frame.y + frame.height - 8, w, 8}, Color{0.1f, 0.1f, 0.15f, 1});
    s.FillRect(Rect{0, frame.y + frame.height - 8, w * progress, 8}, Color{1.0f, 0.75f, 0.2f, 1});

    TextStyle label{26, TextAnchor::MiddleLeft, false};
    s.DrawText("广告", label, Rect{24, 24, 100, 52}, Color{0.8f, 0.8f, 0.85f, 1});
    float left = o.length - o.elapsed;
    std::string status = left > 0 ? Seconds(left) + " 秒后可获得奖励" : "奖励已获得";
    TextStyle statusStyle{30, TextAnchor::MiddleCenter, true};
    s.DrawText(status, statusStyle, Rect{0, h * 0.78f, w, 60},
               left > 0 ? kWhite : Color{1.0f, 0.8f, 0.25f, 1});

    Rect close = CloseButtonRect(o);
    s.FillRect(close, Color{0.25f, 0.25f, 0.3f, 0.95f});
    s.DrawText("关闭", TextStyle{26, TextAnchor::MiddleCenter, false}, close, kWhite);
}

void DesktopHost::DrawInterstitial(RenderSurface& s, const Overlay& o) {
    float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    s.FillRect(Rect{0, 0, w, h}, Color{0, 0, 0, 0.7f});
    Rect card{w / 2 - 210, h / 2 - 310, 420, 620};
    s.FillRect(card, Color{0.96f, 0.95f, 0.92f, 1});
    Rect art{card.x + 20, card.y + 80, card.width - 40, 360};
    s.FillRect(art, Color{0.95f, 0.55f, 0.2f, 1});
    for (int i = 0; i < 4; ++i)
        s.FillRect(Rect{art.x + 30 + i * 90.0f, art.y + 220 - i * 40.0f, 70, 70}, Color{0.3f, 0.6f, 0.95f, 1});
    Color ink{0.15f, 0.15f, 0.2f, 1};
    s.DrawText("广告", TextStyle{24, TextAnchor::MiddleLeft, false}, Rect{card.x + 20, card.y + 14, 100, 52}, ink);
    s.DrawText("方块消消乐", TextStyle{40, TextAnchor::MiddleCenter, true},
               Rect{card.x, art.y + art.height + 20, card.width, 60}, ink);
    s.DrawText("立即体验", TextStyle{30, TextAnchor::MiddleCenter, false},
               Rect{card.x, art.y + art.height + 90, card.width, 50}, Color{0.9f, 0.4f, 0.1f, 1});
    Rect close = CloseButtonRect(o);
    bool closable = o.elapsed >= o.length;
    s.FillRect(close, closable ? Color{0.3f, 0.3f, 0.35f, 1} : Color{0.75f, 0.75f, 0.78f, 1});
    s.DrawText(closable ? "×" : Seconds(o.length - o.elapsed), TextStyle{32, TextAnchor::MiddleCenter, true}, close,
               kWhite);
}

void DesktopHost::DrawSidebar(RenderSurface& s) {
    float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    s.FillRect(Rect{0, 0, w, h}, Color{0, 0, 0, 0.5f});
    Rect sheet{w * 0.25f, 0, w * 0.75f, h};
    s.FillRect(sheet, Color{0.97f, 0.97f, 0.98f, 1});
    Color ink{0.15f, 0.15f, 0.2f, 1};
    s.DrawText("侧边栏", TextStyle{36, TextAnchor::MiddleLeft, true}, Rect{sheet.x + 24, 24, 240, 52}, ink);
    const char* items[] = {"最近玩过", "我的小游戏", "添加到桌面"};
    for (int i = 0; i < 3; ++i) {
        Rect row{sheet.x + 24, 120 + i * 90.0f, sheet.width - 48, 70};
        s.FillRect(row, Color{0.9f, 0.91f, 0.94f, 1});
        s.DrawText(items[i], TextStyle{28, TextAnchor::MiddleLeft, false}, Rect{row.x + 20, row.y, row.width, row.height},
                   ink);
    }
    Rect close = CloseButtonRect(Overlay{HostOverlayView::Kind::sidebar, 0, 0, {}});
    s.FillRect(close, Color{0.3f, 0.3f, 0.35f, 1});
    s.DrawText("关闭", TextStyle{26, TextAnchor::MiddleCenter, false}, close, kWhite);
}

void DesktopHost::DrawPanel(RenderSurface& s, const Panel& p) {
    Rect c = p.card;
    s.FillRect(c, Color{1, 1, 1, 0.92f});
    Color ink{0.2f, 0.2f, 0.25f, 1};
    s.DrawText("更多好玩", TextStyle{20, TextAnchor::MiddleLeft, true}, Rect{c.x + 10, c.y + 4, c.width - 50, 28}, ink);
    s.DrawText("×", TextStyle{24, TextAnchor::MiddleCenter, true}, Rect{c.x + c.width - 36, c.y + 2, 32, 30}, ink);
    int perSide = p.count == GamePanelCount::nine ? 3 : p.count == GamePanelCount::four ? 2 : 1;
    float area = std::min(c.width - 20, c.height - 44);
    float tile = (area - (perSide - 1) * 6.0f) / static_cast<float>(perSide);
    static const Color kTiles[] = {{0.95f, 0.45f, 0.3f, 1}, {0.3f, 0.7f, 0.45f, 1}, {0.35f, 0.5f, 0.95f, 1},
                                   {0.95f, 0.75f, 0.25f, 1}, {0.65f, 0.4f, 0.85f, 1}};
    for (int r = 0; r < perSide; ++r)
        for (int q = 0; q < perSide; ++q)
            s.FillRect(Rect{c.x + 10 + q * (tile + 6), c.y + 36 + r * (tile + 6), tile, tile}, kTiles[(r * 3 + q) % 5]);
    if (perSide == 1)
        s.DrawText("砖块大作战", TextStyle{20, TextAnchor::MiddleLeft, false},
                   Rect{c.x + 20 + tile, c.y + 36, c.width - tile - 30, tile}, ink);
}

void DesktopHost::DrawToasts(RenderSurface& s) {
    float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    float y = h - 140;
    // Newest at the bottom, older ones stacked above it.
    for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
        float alpha = it->age <= settings_.toastSeconds
                          ? 1.0f
                          : std::max(0.0f, 1.0f - (it->age - settings_.toastSeconds) / kToastFadeSeconds);
        TextStyle style{26, TextAnchor::MiddleCenter, false};
        Vector2 size = s.MeasureText(it->text, style);
        float tw = std::min(w - 40, size.x + 48);
        s.FillRect(Rect{(w - tw) / 2, y, tw, 56}, Color{0.1f, 0.1f, 0.12f, 0.85f * alpha});
        s.DrawText(it->text, style, Rect{(w - tw) / 2, y, tw, 56}, Color{1, 1, 1, alpha});
        y -= 66;
    }
}

}  // namespace bs
