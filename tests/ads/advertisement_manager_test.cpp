// The host manager: one instance across scene loads, its start-up, the panel, click ids, the
// conversion request and the ad failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/advertisement_manager.h"
#include "ads/fake_host.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"

namespace bs::test {
namespace {

constexpr const char* kAppId = "tt5f3a9c20e81b47d6a2";

class AdvertisementManagerTest : public ::testing::Test {
protected:
    AdvertisementManagerTest() {
        previousRoot_ = Assets::Root();
        Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/ads");
        Log::SetMinimumLevel(LogLevel::error);
        NewEngine();
    }
    ~AdvertisementManagerTest() override {
        engine.reset();
        Assets::SetRoot(previousRoot_);
        Log::SetMinimumLevel(LogLevel::info);
    }
    void NewEngine(bool offersPanels = true, const std::string& conversionHost = "127.0.0.1") {
        engine.reset();
        BuildSettings build;
        build.scenes = {"scenes/ads.json", "scenes/ads.json", "scenes/plain.json"};
        build.extra["host"] = {{"appId", kAppId}, {"conversionHost", conversionHost}};
        engine = std::make_unique<Engine>(build);
        auto h = std::make_unique<FakeHost>();
        h->offersPanels = offersPanels;
        host = h.get();
        engine->AddModule(std::move(h));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    AdvertisementManager& Manager() {
        EXPECT_NE(AdvertisementManager::instance(), nullptr);
        return *AdvertisementManager::instance();
    }

    std::unique_ptr<Engine> engine;
    FakeHost* host = nullptr;
    LogCapture log;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(AdvertisementManagerTest, StartsUpInOrderInitPanelThenActive) {
    host->query = LaunchQuery{{"clickid", "c-1"}};
    engine->scenes().LoadIndex(0);
    EXPECT_TRUE(host->events.empty()) << "nothing before the manager's first frame";
    Frames(1);
    std::vector<std::string> expected = {"init", "panel manager", "panel created", "panel shown", "launch options",
                                         "request"};
    EXPECT_EQ(host->events, expected);
    EXPECT_EQ(host->EventTypes(), std::vector<std::string>{"active"});
    EXPECT_EQ(host->CallbackOf(0), "c-1");
    EXPECT_TRUE(log.Has("AdvertisementManager created"));
    EXPECT_TRUE(log.Has("初始化事件上传active"));

    // The init callback is only logged, at either outcome: success at info, a code at error.
    host->initCallback(0, Json{{"env", "test"}});
    EXPECT_TRUE(log.Has(R"(Init callback ... Code = 0, Env = {"env":"test"})"));
    EXPECT_TRUE(log.Has("[info] host SDK initialised"));
    EXPECT_FALSE(log.Has("[error]"));
    host->initCallback(7, Json::object());
    EXPECT_TRUE(log.Has("Code = 7"));
    EXPECT_TRUE(log.Has("[error] host SDK initialisation failed, code 7"));
    Frames(3);
    EXPECT_EQ(host->requests.size(), 1u) << "once per run";
}

TEST_F(AdvertisementManagerTest, ThePanelAsksForOneLargeCardAtTopLeft) {
    engine->scenes().LoadIndex(0);
    Frames(1);
    ASSERT_EQ(host->panels.size(), 1u);
    const FakeHost::PanelCall& p = host->panels[0];
    EXPECT_EQ(p.count, GamePanelCount::one);
    EXPECT_EQ(p.size, GamePanelSize::large);
    EXPECT_EQ(ToCompactText(p.query), std::string("{\"") + kAppId + "\":\"\"}");
    EXPECT_EQ(ToCompactText(p.position), R"({"top":150,"left":30})");
    EXPECT_EQ(Manager().mGridGamePanelManager, host);
}

TEST_F(AdvertisementManagerTest, WithoutAPanelManagerActiveStillGoes) {
    NewEngine(/*offersPanels=*/false);
    engine->scenes().LoadIndex(0);
    Frames(1);
    EXPECT_TRUE(host->panels.empty());
    EXPECT_EQ(host->EventTypes(), std::vector<std::string>{"active"});
}

TEST_F(AdvertisementManagerTest, InstanceMadeOnTheSpotWhenThereIsNone) {
    engine->scenes().LoadIndex(2);
    Frames(1);
    EXPECT_EQ(AdvertisementManager::instance(), nullptr);
    AdvertisementManager* made = &AdvertisementManager::FindOrCreate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "AdvertisementManager");
    EXPECT_EQ(&AdvertisementManager::FindOrCreate(), made);
    Frames(1);
    EXPECT_EQ(host->events.front(), "init");
    EXPECT_EQ(host->EventTypes(), std::vector<std::string>{"active"});
}

TEST_F(AdvertisementManagerTest, ASecondSceneLoadKeepsTheFirstManagerAndItsClickId) {
    host->query = LaunchQuery{{"clickid", "first"}};
    engine->scenes().LoadIndex(0);
    Frames(1);
    AdvertisementManager* first = &Manager();
    ASSERT_EQ(first->clickID, "first");

    SceneManager::LoadScene(1);  // the same scene again, with its own manager
    Frames(3);
    EXPECT_EQ(AdvertisementManager::instance(), first);
    EXPECT_EQ(first->clickID, "first");
    int managers = 0;
    for (Scene* s : engine->scenes().loaded())
        for (const auto& root : s->roots())
            if (root->GetComponent<AdvertisementManager>()) ++managers;
    EXPECT_EQ(managers, 1) << "the duplicate destroyed itself";
    EXPECT_EQ(host->requests.size(), 1u) << "no second \"active\"";
}

struct ClickIdCase {
    const char* name;
    std::optional<LaunchQuery> query;
    std::string expected;
    std::vector<std::string> logLines;
};

class ClickIdTest : public AdvertisementManagerTest, public ::testing::WithParamInterface<ClickIdCase> {};

TEST_P(ClickIdTest, ReadsOnlyTheLowerCaseKey) {
    const ClickIdCase& c = GetParam();
    host->query = c.query;
    engine->scenes().LoadIndex(2);
    AdvertisementManager* m = &AdvertisementManager::FindOrCreate();
    m->clickID = "";
    m->GetClickID();
    EXPECT_EQ(m->clickID, c.expected);
    for (const std::string& line : c.logLines) EXPECT_TRUE(log.Has(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickIdTest,
    ::testing::Values(
        ClickIdCase{"noQuery", std::nullopt, "", {"[warning] launchOpt.Query is  null!!!!"}},
        ClickIdCase{"amongOtherKeys",
                    LaunchQuery{{"from", "feed"}, {"clickid", "abc-123"}, {"empty", std::nullopt}},
                    "abc-123",
                    {"launchOpt.Query's Key：from   Value:feed", "launchOpt.Query's Key：clickid   Value:abc-123",
                     "empty<-参数-> null "}},
        ClickIdCase{"capitalIIgnored", LaunchQuery{{"clickId", "nope"}, {"CLICKID", "nope"}}, "", {}},
        ClickIdCase{"absentValueLeavesIt", LaunchQuery{{"clickid", std::nullopt}}, "", {"clickid<-参数-> null "}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdvertisementManagerTest, WithoutAConversionHostReportsAreOffSaidOnceAndAMissingQueryOnce) {
    NewEngine(true, "");
    engine->scenes().LoadIndex(0);
    Frames(1);  // "active"
    AdvertisementManager::FindOrCreate().ReportRewardWatched();
    AdvertisementManager::FindOrCreate().ReportRewardWatched();
    EXPECT_TRUE(host->requests.empty()) << "nothing is handed to the host without a place to send it";
    auto count = [&](const std::string& text) {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("[info] conversion reports are off"), 1);
    EXPECT_EQ(count("conversion report failed"), 0);
    EXPECT_EQ(count("[warning] launchOpt.Query is  null!!!!"), 1) << "read five times, said once";
}

TEST_F(AdvertisementManagerTest, TheRequestIsAPostOfTheExactBody) {
    engine->scenes().LoadIndex(2);
    AdvertisementManager::FindOrCreate().ApiSend("game_addiction", "abc");
    ASSERT_EQ(host->requests.size(), 1u);
    const FakeHost::SentRequest& r = host->requests[0];
    EXPECT_EQ(r.url, "https://127.0.0.1/api/v2/conversion");
    EXPECT_EQ(r.options.method, "POST");
    EXPECT_EQ(ToCompactText(r.options.header), R"({"content-type":"application/json"})");
    EXPECT_EQ(r.options.data, R"({"event_type":"game_addiction","context":{"ad":{"callback":"abc"}}})");
    EXPECT_TRUE(log.Has("clickId abc"));
    EXPECT_TRUE(log.Has(R"(<-data1-> {"event_type":"game_addiction","context":{"ad":{"callback":"abc"}}})"));

    // The answer is only logged, whatever it holds, and a long one only in part.
    r.success(HttpResponse{200, "ok", ""});
    r.fail(HttpResponse{500, "", "HTTP status 500"});
    EXPECT_TRUE(log.Has("conversion report answered: status 200, ok"));
    EXPECT_TRUE(log.Has("conversion report failed: status 500, HTTP status 500"));
    r.success(HttpResponse{200, std::string(65536, 'a'), ""});
    ASSERT_FALSE(log.lines.empty());
    EXPECT_LT(log.lines.back().size(), 400u);
    EXPECT_TRUE(log.lines.back().ends_with("... (65536 bytes)")) << log.lines.back();
}

// True when `text` is well-formed UTF-8, as the JSON library's strict writer sees it.
bool ValidUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

struct HostileIdCase {
    const char* name;
    std::string id;
    std::string readsBack;
};

void PrintTo(const HostileIdCase& c, std::ostream* out) { *out << c.name; }

class HostileClickIdTest : public AdvertisementManagerTest, public ::testing::WithParamInterface<HostileIdCase> {};

TEST_P(HostileClickIdTest, BodyStaysValidJsonAndNoLogLineIsForged) {
    const HostileIdCase& c = GetParam();
    host->query = LaunchQuery{{"clickid", c.id}};
    engine->scenes().LoadIndex(2);
    AdvertisementManager* m = &AdvertisementManager::FindOrCreate();
    m->clickID = "";
    m->GetClickID();
    ASSERT_NO_THROW(m->ApiSend("lt_roi", m->clickID));
    ASSERT_EQ(host->requests.size(), 1u);
    Result<Json> body = ParseJson(host->requests[0].options.data);
    ASSERT_TRUE(body) << host->requests[0].options.data;
    EXPECT_EQ((*body)["event_type"], "lt_roi");
    EXPECT_EQ((*body)["context"]["ad"]["callback"].get<std::string>(), c.readsBack);
    // Every line the id went into is one line, also for a reader that splits at Unicode line
    // breaks, none begins with the id's own level mark, and every line is UTF-8.
    for (const std::string& line : log.lines) {
        for (const char* lineBreak : {"\r", "\n", "\xc2\x85", "\xe2\x80\xa8", "\xe2\x80\xa9"})
            EXPECT_EQ(line.find(lineBreak), std::string::npos) << line;
        EXPECT_FALSE(line.starts_with("[error] forged")) << line;
        EXPECT_FALSE(line.starts_with("[info] too")) << line;
        EXPECT_TRUE(ValidUtf8(line)) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileClickIdTest,
    ::testing::Values(HostileIdCase{"quotes", R"(a"b"},"x":{")", R"(a"b"},"x":{")"},
                      HostileIdCase{"backslashes", R"(a\b\\c\")", R"(a\b\\c\")"},
                      HostileIdCase{"lineBreaks", "x\n[error] forged\r\n[info] too", "x\n[error] forged\r\n[info] too"},
                      HostileIdCase{"controlBytes", std::string("a\0b\x01\x1f\x7f", 6), std::string("a\0b\x01\x1f\x7f", 6)},
                      HostileIdCase{"notUtf8", "ok\xff\xfe" "end\xc3", "ok\xef\xbf\xbd\xef\xbf\xbd" "end\xef\xbf\xbd"},
                      HostileIdCase{"unicodeLineBreaks",
                                    "x\xe2\x80\xa8[error] forged\xe2\x80\xa9[info] too\xc2\x85[error] forged",
                                    "x\xe2\x80\xa8[error] forged\xe2\x80\xa9[info] too\xc2\x85[error] forged"},
                      HostileIdCase{"overlongAndSurrogate", "a\xc0\xaf" "b\xed\xa0\x80", "a\xef\xbf\xbd\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
                      HostileIdCase{"chinese", "点击标识", "点击标识"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdvertisementManagerTest, AVideoThatCannotBeCreatedOnlyLogs) {
    host->adsCreated = false;
    engine->scenes().LoadIndex(2);
    bool called = false;
    AdvertisementManager::FindOrCreate().ShowVideoAd(
        "rv0123456789abcdef", [&](bool, int) { called = true; }, [&](int, const std::string&) { called = true; });
    EXPECT_TRUE(log.Has("[error] 广告对象 videoAd 创建失败，无法加载和显示。"));
    EXPECT_FALSE(called);
}

TEST_F(AdvertisementManagerTest, AVideoIsSingleAdModeThenLoadedAndShown) {
    engine->scenes().LoadIndex(2);
    AdvertisementManager::FindOrCreate().ShowVideoAd("rv0123456789abcdef", [](bool, int) {}, [](int, const std::string&) {});
    ASSERT_EQ(host->videos.size(), 1u);
    const FakeVideo& v = *host->videos[0];
    EXPECT_EQ(v.params.adUnitId, "rv0123456789abcdef");
    EXPECT_FALSE(v.params.multiton);
    EXPECT_TRUE(v.params.multitonRewardMessages.empty());
    EXPECT_EQ(v.params.multitonRewardTimes, 0);
    EXPECT_FALSE(v.params.progressTip);
    EXPECT_EQ(v.loads, 1);
    EXPECT_EQ(v.shows, 1);
}

TEST_F(AdvertisementManagerTest, AnInterstitialThatCannotBeCreatedNamesItsUnit) {
    host->adsCreated = false;
    engine->scenes().LoadIndex(2);
    AdvertisementManager::FindOrCreate().ShowInterstitialAd("in0123456789abcdef", [] {}, [](int, const std::string&) {});
    EXPECT_TRUE(log.Has("[error] 广告对象 m_InterAdIns 创建失败，广告位 ID: in0123456789abcdef"));
}

TEST_F(AdvertisementManagerTest, InterstitialEventsReachTheCallerThroughItsHolder) {
    engine->scenes().LoadIndex(2);
    int closed = 0;
    std::string failure;
    AdvertisementManager::FindOrCreate().ShowInterstitialAd(
        "in0123456789abcdef", [&] { ++closed; },
        [&](int code, const std::string& m) { failure = std::to_string(code) + " " + m; });
    ASSERT_EQ(host->interstitials.size(), 1u);
    FakeInterstitial& ad = *host->interstitials[0];
    EXPECT_EQ(ad.loads, 1);
    EXPECT_EQ(ad.onLoad.size(), 1u);
    EXPECT_EQ(ad.onClose.size(), 1u);
    EXPECT_EQ(ad.onError.size(), 1u);

    ad.reportsLoaded = false;
    ad.FireLoaded();
    EXPECT_EQ(ad.shows, 0) << "loaded event while the ad is not loaded: nothing";
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(failure.empty());

    ad.reportsLoaded = true;
    ad.FireLoaded();
    EXPECT_EQ(ad.shows, 1);
    EXPECT_TRUE(log.Has("[info] 插屏广告显示成功"));
    ad.FireClosed();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Has("插屏广告关闭"));
}

TEST_F(AdvertisementManagerTest, AFailedInterstitialReportsCodeAndMessage) {
    engine->scenes().LoadIndex(2);
    std::string failure;
    AdvertisementManager::FindOrCreate().ShowInterstitialAd(
        "in0123456789abcdef", [] {}, [&](int code, const std::string& m) { failure = std::to_string(code) + " " + m; });
    host->interstitials[0]->FireError(1004, "no fill");
    EXPECT_EQ(failure, "1004 no fill");
    EXPECT_TRUE(log.Has("[error] 插屏广告加载失败，错误码：1004, 消息：no fill"));
}

TEST_F(AdvertisementManagerTest, NavigationAsksForTheSidebarAndLogsTheOutcome) {
    engine->scenes().LoadIndex(2);
    AdvertisementManager::FindOrCreate().ConfirmedNavigateToScene();
    ASSERT_EQ(host->navigations.size(), 1u);
    EXPECT_EQ(ToCompactText(host->navigations[0]), R"({"scene":"sidebar"})");
    host->navigateSuccess();
    host->navigateComplete();
    host->navigateError(3, "gone");
    EXPECT_TRUE(log.Has("navigate to scene success"));
    EXPECT_TRUE(log.Has("navigate to scene complete"));
    EXPECT_TRUE(log.Has("navigate to scene error, errCode:3, errMsg:gone"));
}

}  // namespace
}  // namespace bs::test
