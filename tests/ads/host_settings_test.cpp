// The host's settings: build.json values, their checks, and the command line's overrides.
#include <gtest/gtest.h>

#include "app/options.h"
#include "platform/data/data_error.h"
#include "platform/host/host_settings.h"

namespace bs::test {
namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "brickshot");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return Options::Parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(HostSettingsTest, TheShippedBuildSendsNothingAndNamesItsUnits) {
    HostSettings s = HostSettings::FromBuild(BuildSettings::Load(Assets::Path("build.json")));
    EXPECT_EQ(s.ConversionEndpoint(), "") << "no conversion host ships";
    EXPECT_EQ(s.appId.size(), 20u);
    EXPECT_EQ(s.rewardedVideoAdId.size(), 18u);
    EXPECT_EQ(s.interstitialAdId.size(), 18u);
    EXPECT_EQ(s.ads, AdsMode::player);
    EXPECT_TRUE(s.panel);
}

TEST(HostSettingsTest, CommandLineOverridesReachTheSettings) {
    std::string error;
    auto o = Parse({"--conversion-url", "http://127.0.0.1:9/api/v2/conversion", "--ads", "skip", "--no-panel",
                    "--query", "clickid=a=b", "--query", "flag"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->query, (std::vector<std::pair<std::string, std::optional<std::string>>>{{"clickid", "a=b"},
                                                                                       {"flag", std::nullopt}}));
    BuildSettings build = BuildSettings::Load(Assets::Path("build.json"));
    o->ApplyHostOverrides(build.extra);
    HostSettings s = HostSettings::FromBuild(build);
    EXPECT_EQ(s.ConversionEndpoint(), "http://127.0.0.1:9/api/v2/conversion");
    EXPECT_EQ(s.ads, AdsMode::skip);
    EXPECT_FALSE(s.panel);

    BuildSettings withHost;
    withHost.extra["host"] = {{"conversionHost", "127.0.0.1:8443"}};
    EXPECT_EQ(HostSettings::FromBuild(withHost).ConversionEndpoint(), "https://127.0.0.1:8443/api/v2/conversion");
}

TEST(HostSettingsTest, BadCommandLinesAreRefused) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--ads", "sometimes"},
                                          std::vector<std::string>{"--conversion-url", "ftp://127.0.0.1/x"},
                                          std::vector<std::string>{"--query", "=v"}}) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(HostSettingsTest, BrokenValuesNameTheField) {
    struct Case {
        Json host;
        const char* field;
    };
    for (const Case& c : {Case{{{"appId", "tt12"}}, "host.appId"}, Case{{{"appId", "tt0123456789abcdefzz"}}, "host.appId"},
                          Case{{{"rewardedVideoAdId", "short"}}, "host.rewardedVideoAdId"},
                          Case{{{"ads", "maybe"}}, "host.ads"}, Case{{{"videoSeconds", 0}}, "host.videoSeconds"},
                          Case{{{"conversionHost", "127.0.0.1/x?"}}, "host.conversionHost"},
                          Case{{{"panel", "yes"}}, "host.panel"}}) {
        BuildSettings b;
        b.extra["host"] = c.host;
        try {
            HostSettings::FromBuild(b);
            ADD_FAILURE() << "accepted " << c.host.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("build.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace bs::test
