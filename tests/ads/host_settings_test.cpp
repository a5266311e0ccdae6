// The host's settings: build.json values, their checks, and the command line's overrides.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "platform/data/data_error.h"
#include "platform/host/host_settings.h"

namespace bs::test {
namespace {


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
    CommandLine line = CommandLine::Parse({"--conversion-url", "http://127.0.0.1:9/api/v2/conversion", "--ads", "skip",
                                           "--no-panel", "--query", "clickid=a=b", "--query", "flag"});
    ASSERT_TRUE(line.errors.empty()) << line.errors.front().message;
    EXPECT_EQ(line.run.query, (std::vector<std::pair<std::string, std::optional<std::string>>>{{"clickid", "a=b"},
                                                                                             {"flag", std::nullopt}}));
    HostSettings s = line.run.Host(HostSettings::FromBuild(BuildSettings::Load(Assets::Path("build.json"))));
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
        CommandLine line = CommandLine::Parse(args);
        ASSERT_EQ(line.errors.size(), 1u) << args[0];
        EXPECT_NE(line.errors[0].message.find(args[0]), std::string::npos) << line.errors[0].message;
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
