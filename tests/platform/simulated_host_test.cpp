// The simulated host, drawn and over libcurl as on the desktop: its overlays as a player meets
// them, its modes without a player, toasts, the panel, launch options, and HTTP against real
// servers on the loopback address.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/base/log.h"
#include "platform/curl/curl_transport.h"
#include "platform/desktop_host/drawn_host_presenter.h"
#include "platform/host/simulated_host.h"
#include "platform/i18n/strings.h"
#include "platform/input/input_module.h"
#include "platform/loopback_servers.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

class SimulatedHostTest : public ::testing::Test {
protected:
    SimulatedHostTest() {
        Log::SetMinimumLevel(LogLevel::error);
        Make(AdsMode::player);
    }
    ~SimulatedHostTest() override {
        engine.reset();
        Log::SetMinimumLevel(LogLevel::info);
    }
    void Make(AdsMode mode, std::optional<LaunchQuery> query = std::nullopt, bool panel = true) {
        engine.reset();
        engine = std::make_unique<Engine>();
        HostSettings s;
        s.ads = mode;
        s.panel = panel;
        s.videoSeconds = 1;
        s.interstitialCloseSeconds = 0.5f;
        s.connectTimeoutSeconds = 0.5f;
        s.requestTimeoutSeconds = 0.8f;
        engine->AddModule(std::make_unique<InputModule>());
        auto h = std::make_unique<SimulatedHost>(s, std::move(query), std::make_unique<DrawnHostPresenter>(),
                                                 [] { return std::make_unique<CurlTransport>(); });
        host = h.get();
        engine->AddModule(std::move(h));
        engine->AddModule(std::make_unique<UISystem>());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    // Frames at real pace until `done`, for answers that come from other threads.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            engine->Frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    void ClickClose() {
        Rect r = host->overlay()->closeButton;
        Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
        auto* input = engine->module<InputModule>();
        input->Inject(InputEvent::MouseDown(c));
        Frames(1);
        input->Inject(InputEvent::MouseUp(c));
        Frames(1);
    }
    struct VideoOutcome {
        int closes = 0;
        bool watched = false;
        int errors = 0;
    };
    std::shared_ptr<RewardedVideoAd> Video(VideoOutcome& out) {
        RewardedVideoAdParams p;
        p.adUnitId = "rv0123456789abcdef";
        p.closeCallback = [&out](bool w, int) {
            ++out.closes;
            out.watched = w;
        };
        p.errorCallback = [&out](int, const std::string&) { ++out.errors; };
        return host->CreateRewardedVideoAd(std::move(p));
    }

    std::unique_ptr<Engine> engine;
    SimulatedHost* host = nullptr;
};

TEST_F(SimulatedHostTest, AVideoCountsDownAndClosingEarlyIsNotWatched) {
    VideoOutcome out;
    auto ad = Video(out);
    ad->Load();
    ad->Show();
    Frames(1);
    ASSERT_TRUE(host->overlay());
    EXPECT_EQ(host->overlay()->kind, HostOverlayView::Kind::rewardedVideo);
    float first = host->overlay()->secondsLeft;
    Frames(20);
    EXPECT_NEAR(first - host->overlay()->secondsLeft, 20.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(host->overlay()->closable);
    ClickClose();
    EXPECT_FALSE(host->overlay());
    EXPECT_EQ(out.closes, 1);
    EXPECT_FALSE(out.watched);
}

TEST_F(SimulatedHostTest, AVideoClosedAfterItsEndIsWatched) {
    VideoOutcome out;
    auto ad = Video(out);
    ad->Load();
    ad->Show();
    Frames(70);
    ASSERT_TRUE(host->overlay()) << "a player closes it: it waits";
    EXPECT_FLOAT_EQ(host->overlay()->secondsLeft, 0.0f);
    ClickClose();
    EXPECT_EQ(out.closes, 1);
    EXPECT_TRUE(out.watched);
}

TEST_F(SimulatedHostTest, TheOverlayKeepsThePointerFromTheGamesButtons) {
    UISystem* ui = UISystem::instance();
    VideoOutcome out;
    auto ad = Video(out);
    ad->Load();
    ad->Show();
    Frames(1);
    EXPECT_FALSE(ui->readsInput);
    ClickClose();
    Frames(1);
    EXPECT_TRUE(ui->readsInput);
}

struct ModeCase {
    const char* name;
    AdsMode mode;
    bool created;
    int closes;
    bool watched;
    int errors;
};

class SimulatedHostModeTest : public SimulatedHostTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SimulatedHostModeTest, VideosEndAsTheModeSays) {
    const ModeCase& c = GetParam();
    Make(c.mode);
    VideoOutcome out;
    auto ad = Video(out);
    ASSERT_EQ(ad != nullptr, c.created);
    if (ad) {
        ad->Load();
        ad->Show();
        EXPECT_EQ(out.errors + out.closes, 0) << "never from inside the call";
    }
    Frames(120);
    EXPECT_EQ(out.closes, c.closes);
    EXPECT_EQ(out.watched, c.watched);
    EXPECT_EQ(out.errors, c.errors);
    EXPECT_EQ(host->counters().rewardedVideosRequested, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatedHostModeTest,
                         ::testing::Values(ModeCase{"watch", AdsMode::watch, true, 1, true, 0},
                                           ModeCase{"skip", AdsMode::skip, true, 1, false, 0},
                                           ModeCase{"fail", AdsMode::fail, true, 0, false, 1},
                                           ModeCase{"none", AdsMode::none, false, 0, false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SimulatedHostTest, AnInterstitialLoadsThenClosesOnlyAfterItsWait) {
    auto ad = host->CreateInterstitialAd(InterstitialAdParams{"in0123456789abcdef"});
    int loaded = 0, closed = 0;
    ad->Load();
    ad->OnLoad([&] {
        ++loaded;
        if (ad->IsLoaded()) ad->Show();
    });
    ad->OnClose([&] { ++closed; });
    EXPECT_EQ(loaded, 0);
    Frames(1);
    EXPECT_EQ(loaded, 1) << "handlers subscribed right after Load see the event";
    ASSERT_TRUE(host->overlay());
    EXPECT_FALSE(host->overlay()->closable);
    ClickClose();
    EXPECT_EQ(closed, 0);
    Frames(30);
    EXPECT_TRUE(host->overlay()->closable);
    ClickClose();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(host->overlay());
}

TEST_F(SimulatedHostTest, ToastsFadeAfterAboutTwoSeconds) {
    host->ShowToast("观看完整视频才能获取奖励哦！");
    Frames(110);
    ASSERT_EQ(host->toasts().size(), 1u);
    EXPECT_FLOAT_EQ(host->toasts()[0].opacity, 1.0f);
    Frames(15);
    ASSERT_EQ(host->toasts().size(), 1u);
    EXPECT_LT(host->toasts()[0].opacity, 1.0f) << "fading after its two seconds";
    Frames(25);
    EXPECT_TRUE(host->toasts().empty());
    EXPECT_EQ(host->counters().recentToasts.back(), "观看完整视频才能获取奖励哦！");
}

// Toast lines break after a space or a path separator, or between Chinese characters, never
// inside a word or a file name, nor before a closing mark; only a word wider than a line is cut.
TEST(ToastLines, BreakAtWordAndPathBoundaries) {
    // Every code point 10 pixels wide.
    auto measure = [](const std::string& s) {
        float w = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) w += 10;
        return w;
    };
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"截图已保存到 /home/player/.local/share/stackScreenshot.png，分享文字已复制",
         200,
         {"截图已保存到 /home/player/", ".local/share/", "stackScreenshot.png，", "分享文字已复制"}},
        {"watch the whole video", 120, {"watch the", "whole video"}},
        {"一二三四五，六七", 50, {"一二三四", "五，六七"}},
        {"abcdefghijklmnopqrstuvwxy", 100, {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"短", 100, {"短"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DrawnHostPresenter::BreakLines(c.text, c.width, measure), c.lines);
    }
}

// The card's caption fits its box: on two lines where that is larger than one, never across
// its edges, never below the smallest size.
TEST(CardCaption, FitsItsBoxOnOneLineOrTwo) {
    // Latin letters 0.6 of the size wide, Chinese characters the size; a line 1.25 sizes high.
    auto measure = [](const std::string& s, float size) {
        float w = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) w += c >= 0x80 ? size : 0.6f * size;
        return Vector2{w, 1.25f * size};
    };
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        float size;
    };
    const Case cases[] = {
        {"More games", {"More", "games"}, 22 / (2 * 1.25f)},
        {"更多好玩", {"更多好玩"}, 12},
        {"Spiele", {"Spiele"}, 12},
        {"Crazymarbles", {"Crazymarbles"}, 52 / (12 * 0.6f)},
        {"a b c d e f g h i j k l m n o p q r s t u v w x y z", {"a b c d e f g h i j k l m n o p q r s t u v w x y z"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DrawnHostPresenter::FittedText fitted = DrawnHostPresenter::FitText(c.text, {52, 22}, 12, 6, measure);
        EXPECT_EQ(fitted.lines, c.lines);
        EXPECT_NEAR(fitted.size, c.size, 0.26f);
        EXPECT_FLOAT_EQ(fitted.lineHeight, 1.25f * fitted.size);
        if (fitted.size > 6) {
            for (const std::string& line : fitted.lines) EXPECT_LE(measure(line, fitted.size).x, 52) << line;
            EXPECT_LE(fitted.lineHeight * static_cast<float>(fitted.lines.size()), 22.01f);
        }
    }
}

TEST_F(SimulatedHostTest, ThePanelSitsAtTheGivenPlaceOrIsNotOffered) {
    ASSERT_NE(host->GetGamePanelManager(), nullptr);
    auto panel = host->GetGamePanelManager()->CreateGamePanel(GamePanelCount::one, Json::object(),
                                                              GamePanelSize::large, Json{{"top", 150}, {"left", 30}});
    ASSERT_NE(panel, nullptr);
    panel->Show();
    ASSERT_TRUE(host->panel());
    EXPECT_FLOAT_EQ(host->panel()->card.x, 30);
    EXPECT_FLOAT_EQ(host->panel()->card.y, 150);
    // Its close mark takes it away; hidden by the game, it goes too.
    const Rect mark = host->panel()->closeMark;
    auto* input = engine->module<InputModule>();
    const Vector2 at{mark.x + mark.width / 2, 960 - (mark.y + mark.height / 2)};
    input->Inject(InputEvent::MouseDown(at));
    Frames(1);
    input->Inject(InputEvent::MouseUp(at));
    Frames(1);
    EXPECT_FALSE(host->panel());
    panel->Show();
    ASSERT_TRUE(host->panel());
    panel->Hide();
    EXPECT_FALSE(host->panel());
    // Four or nine games: as many tiles.
    for (GamePanelCount count : {GamePanelCount::four, GamePanelCount::nine}) {
        host->GetGamePanelManager()->CreateGamePanel(count, Json::object(), GamePanelSize::large, Json{{"top", 150}, {"left", 30}})->Show();
        EXPECT_EQ(host->panel()->tiles.size(), static_cast<size_t>(count));
    }
    EXPECT_EQ(host->GetGamePanelManager()->CreateGamePanel(GamePanelCount::one, Json::object(), GamePanelSize::small,
                                                           Json{{"top", "x"}}),
              nullptr);
    Make(AdsMode::player, std::nullopt, /*panel=*/false);
    EXPECT_EQ(host->GetGamePanelManager(), nullptr);
}

// A game on the card, clicked, does what a host would: here it says which game it would open.
TEST_F(SimulatedHostTest, AGameClickedOnTheCardIsNamedInAToast) {
    engine->AddModule(Strings::Load(std::filesystem::path(BRICKSHOT_SOURCE_DIR) / "assets" / "strings"));
    struct Case {
        GamePanelCount count;
        size_t tile;
        const char* language;
        std::string toast;
    };
    const Case cases[] = {
        {GamePanelCount::one, 0, "en", "A real host would open Block Match now"},
        {GamePanelCount::four, 3, "en", "A real host would open Fruit Link now"},
        {GamePanelCount::nine, 8, "zh", "真实的平台此时会打开《疯狂弹珠》"},
        {GamePanelCount::nine, 4, "zh", "真实的平台此时会打开《星星大作战》"},
    };
    auto* input = engine->module<InputModule>();
    auto click = [&](const Rect& r) {
        const Vector2 at{r.x + r.width / 2, 960 - (r.y + r.height / 2)};
        input->Inject(InputEvent::MouseDown(at));
        Frames(1);
        input->Inject(InputEvent::MouseUp(at));
        Frames(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        Strings::instance()->SetLanguage(c.language);
        host->GetGamePanelManager()
            ->CreateGamePanel(c.count, Json::object(), GamePanelSize::large, Json{{"top", 150}, {"left", 30}})
            ->Show();
        const std::vector<HostPanelTile> tiles = host->panel()->tiles;
        auto apart = [](const Rect& a, const Rect& b) {
            return a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y;
        };
        for (size_t i = 1; i < tiles.size(); ++i)
            EXPECT_TRUE(apart(tiles[i].rect, tiles[i - 1].rect)) << "tiles " << i - 1 << " and " << i;
        const int before = host->counters().toastsShown;
        click(tiles[c.tile].rect);
        EXPECT_EQ(host->counters().toastsShown, before + 1);
        EXPECT_EQ(host->counters().recentToasts.back(), c.toast);
        EXPECT_TRUE(host->panel()) << "the card stays";
        // Its caption is no game.
        click(host->panel()->caption);
        EXPECT_EQ(host->counters().toastsShown, before + 1);
    }
}

TEST_F(SimulatedHostTest, LaunchOptionsAndInitialisation) {
    EXPECT_FALSE(host->GetLaunchOptionsSync().query) << "no --query: no map";
    Make(AdsMode::player, LaunchQuery{{"clickid", "x"}, {"flag", std::nullopt}});
    auto q = host->GetLaunchOptionsSync().query;
    ASSERT_TRUE(q);
    EXPECT_EQ(*q, (LaunchQuery{{"clickid", "x"}, {"flag", std::nullopt}}));
    int code = -1;
    host->InitSDK([&](int c, const Json&) { code = c; });
    EXPECT_EQ(code, -1);
    Frames(1);
    EXPECT_EQ(code, 0);
}

TEST_F(SimulatedHostTest, TheSidebarOpensAndCloses) {
    std::vector<std::string> seen;
    host->NavigateToScene(
        Json{{"scene", "sidebar"}}, [&] { seen.push_back("success"); }, [&] { seen.push_back("complete"); },
        [&](int, const std::string&) { seen.push_back("error"); });
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"success", "complete"}));
    ASSERT_TRUE(host->overlay());
    EXPECT_EQ(host->overlay()->kind, HostOverlayView::Kind::sidebar);
    ClickClose();
    EXPECT_FALSE(host->overlay());
    host->NavigateToScene(Json{{"scene", "nowhere"}}, {}, {}, [&](int, const std::string&) { seen.push_back("error"); });
    Frames(1);
    EXPECT_EQ(seen.back(), "error");
}

// ---- HTTP against real servers on 127.0.0.1 ----

struct Outcome {
    int success = 0, fail = 0;
    HttpResponse response;
    std::thread::id thread;
};

HttpRequestOptions Post(const std::string& body) {
    HttpRequestOptions o;
    o.header["content-type"] = "application/json";
    o.method = "POST";
    o.data = body;
    return o;
}

void Send(SimulatedHost& host, const std::string& url, Outcome& out) {
    host.Request(
        url, Post(R"({"event_type":"active"})"),
        [&out](const HttpResponse& r) {
            ++out.success;
            out.response = r;
            out.thread = std::this_thread::get_id();
        },
        [&out](const HttpResponse& r) {
            ++out.fail;
            out.response = r;
            out.thread = std::this_thread::get_id();
        });
}

TEST_F(SimulatedHostTest, AnAnsweredRequestReachesSuccessOnTheMainThread) {
    LoopbackHttpServer server;
    Outcome out;
    Send(*host, server.Url("/ok"), out);
    EXPECT_EQ(out.success + out.fail, 0) << "the call returns before any answer";
    ASSERT_TRUE(FramesUntil([&] { return out.success + out.fail > 0; }, 5));
    EXPECT_EQ(out.success, 1);
    EXPECT_EQ(out.response.statusCode, 200);
    EXPECT_EQ(out.response.data, "fine");
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].contentType, "application/json");
    EXPECT_EQ(got[0].body, R"({"event_type":"active"})");
    EXPECT_EQ(host->counters().requestsAnswered, 1);
}

TEST_F(SimulatedHostTest, AHugeAnswerIsReadOnlyAsFarAsItIsKept) {
    LoopbackHttpServer server;
    Outcome out;
    Send(*host, server.Url("/huge"), out);
    ASSERT_TRUE(FramesUntil([&] { return out.success + out.fail > 0; }, 5));
    EXPECT_EQ(out.success, 1) << out.response.errMsg;
    EXPECT_EQ(out.response.statusCode, 200);
    EXPECT_EQ(out.response.data, std::string(HttpTransport::kMaxBodyBytes, 'x'));
    // What the sockets buffered between the two ends aside, the rest was never sent.
    EXPECT_LT(server.hugeBytesSent(), size_t{64} << 20);
}

struct FailureCase {
    const char* name;
    int kind;  // 0: answers 500, 1: never answers, 2: closes at once, 3: nothing listens
};

class HostHttpFailureTest : public SimulatedHostTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HostHttpFailureTest, OnlyTheFailCallbackAndTheNextRequestStillGoes) {
    LoopbackHttpServer good;
    SilentServer silent;
    ClosingServer closing;
    std::string url;
    switch (GetParam().kind) {
        case 0: url = good.Url("/error"); break;
        case 1: url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/api/v2/conversion"; break;
        case 2: url = "http://127.0.0.1:" + std::to_string(closing.port()) + "/api/v2/conversion"; break;
        default: url = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/api/v2/conversion"; break;
    }
    Outcome bad, next;
    Send(*host, url, bad);
    Send(*host, good.Url("/ok"), next);
    // The second answer is not held up by the first.
    ASSERT_TRUE(FramesUntil([&] { return next.success > 0; }, 3));
    ASSERT_TRUE(FramesUntil([&] { return bad.success + bad.fail > 0; }, 5));
    EXPECT_EQ(bad.success, 0);
    EXPECT_EQ(bad.fail, 1);
    EXPECT_FALSE(bad.response.errMsg.empty());
    Frames(3);
    EXPECT_EQ(bad.fail, 1) << "exactly one callback";
    EXPECT_EQ(host->counters().requestsFailed, 1);
    EXPECT_EQ(host->counters().requestsAnswered, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostHttpFailureTest,
                         ::testing::Values(FailureCase{"answers500", 0}, FailureCase{"neverAnswers", 1},
                                           FailureCase{"closesAtOnce", 2}, FailureCase{"nothingListens", 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SimulatedHostTest, WithoutAUrlNothingIsSentAndTheFailCallbackSaysSo) {
    Outcome out;
    Send(*host, "", out);
    Frames(1);
    EXPECT_EQ(out.fail, 1);
    EXPECT_EQ(host->counters().requestsNotSent, 1);
    EXPECT_EQ(host->counters().requestsSent, 0);
}

TEST_F(SimulatedHostTest, OnlyHttpAndHttpsAreFollowed) {
    Outcome out;
    Send(*host, "file:///etc/passwd", out);
    ASSERT_TRUE(FramesUntil([&] { return out.success + out.fail > 0; }, 3));
    EXPECT_EQ(out.fail, 1);
}

TEST_F(SimulatedHostTest, QuittingWithRequestsInFlightDropsThem) {
    SilentServer silent;
    Outcome out;
    for (int i = 0; i < 8; ++i)
        Send(*host, "http://127.0.0.1:" + std::to_string(silent.port()) + "/api/v2/conversion", out);
    Frames(2);
    EXPECT_EQ(host->requestsInFlight(), 8u);
    engine.reset();  // must return without calling back into a torn-down game
    EXPECT_EQ(out.success + out.fail, 0);
}

}  // namespace
}  // namespace bs::test
