// A conversion report against a server on the loopback address that takes the connection and
// never answers: the report is handed to the transport and the frame goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "ads/advertisement_manager.h"
#include "platform/curl/curl_transport.h"
#include "platform/desktop_host/drawn_host_presenter.h"
#include "platform/host/host_settings.h"
#include "platform/host/simulated_host.h"
#include "platform/loopback_servers.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"

namespace bs::test {
namespace {

// A 40 ms wait in each report would make the 40 reports below take 1.6 s; handed over as they
// should be they take a few milliseconds, so one second is a bound a loaded machine still meets.
TEST(ConversionRequest, AServerThatNeverAnswersHoldsUpNoFrame) {
    SilentServer silent;
    Log::SetMinimumLevel(LogLevel::error);
    BuildSettings build;
    build.extra["host"] = {{"appId", "tt5f3a9c20e81b47d6a2"},
                           {"conversionHost", "127.0.0.1:" + std::to_string(silent.port())},
                           {"connectTimeoutSeconds", 5},
                           {"requestTimeoutSeconds", 10}};
    {
        Engine engine(build);
        engine.AddModule(std::make_unique<SimulatedHost>(HostSettings::FromBuild(build), std::nullopt,
                                                         std::make_unique<DrawnHostPresenter>(),
                                                         [] { return std::make_unique<CurlTransport>(); }));
        AdvertisementManager& ads = AdvertisementManager::FindOrCreate();
        engine.Frame(1.0 / 60.0);  // its start: "active"
        constexpr int kReports = 40;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kReports; ++i) {
            ads.ApiSend("lt_roi", "click");
            engine.Frame(1.0 / 60.0);
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(1)) << "the frames waited for the reports";
        EXPECT_EQ(SimulatedHost::instance()->requestsInFlight(), static_cast<size_t>(kReports) + 1)
            << "every report is still on its way, none was waited for";
    }
    Log::SetMinimumLevel(LogLevel::info);
}

}  // namespace
}  // namespace bs::test
