// The host's HTTP path as the game meets it: what ApiSend costs its caller (the request itself
// leaves on the host's worker thread), what a game frame costs with eight requests in flight
// against a server that never answers compared with none, and how long quitting takes then.
// Everything goes to 127.0.0.1 only. The frame ratio is the median of /8 over the median of /0:
//   build/bench/host_bench --benchmark_filter=HostFrame --benchmark_repetitions=15
//       --benchmark_report_aggregates_only=true   (one command line)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "ads/advertisement_manager.h"
#include "app/desktop/desktop_platform.h"
#include "app/modules.h"
#include "platform/curl/curl_transport.h"
#include "platform/desktop_host/drawn_host_presenter.h"
#include "platform/host/simulated_host.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"

namespace bs {
namespace {

// Listens on a free loopback port and never accepts: connections complete, nothing answers.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 64) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/v2/conversion"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port with nothing on it: each request is refused at once, so the worker keeps up.
std::string RefusingUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/api/v2/conversion";
}

BuildSettings GameBuild(const std::string& url) {
    BuildSettings build = BuildSettings::Load(Assets::Path("build.json"));
    build.extra["host"]["conversionUrl"] = url;
    build.extra["host"]["requestTimeoutSeconds"] = 600;
    return build;
}

void BM_ApiSend(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::error);
    Engine engine(GameBuild(RefusingUrl()));
    RunOverrides run;
    run.headless = true;
    AddModules(engine, run, DesktopPlatform(run));
    engine.scenes().LoadIndex(1);
    engine.Frame(1.0 / 60.0);
    AdvertisementManager* ads = &AdvertisementManager::FindOrCreate();
    SimulatedHost* host = SimulatedHost::instance();
    int sent = 0;
    for (auto _ : state) {
        ads->ApiSend("game_addiction", "click-0123456789");
        if (++sent % 256 == 0) {
            // Let the refusals come back so the queue stays short; not timed.
            state.PauseTiming();
            while (host->requestsInFlight() > 0) {
                engine.Frame(1.0 / 60.0);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            state.ResumeTiming();
        }
    }
    state.counters["sent"] = static_cast<double>(host->counters().requestsSent);
}
BENCHMARK(BM_ApiSend)->Unit(benchmark::kMicrosecond);

void BM_HostFrame(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::error);
    SilentListener silent;
    // Without requests the conversion URL is empty, so not even "active" is in flight.
    Engine engine(GameBuild(state.range(0) == 0 ? "" : silent.Url()));
    RunOverrides run;
    run.headless = true;
    AddModules(engine, run, DesktopPlatform(run));
    engine.scenes().LoadIndex(1);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);  // "active" goes out and stays in flight
    SimulatedHost* host = SimulatedHost::instance();
    for (int i = 1; i < state.range(0); ++i) AdvertisementManager::FindOrCreate().ApiSend("lt_roi", "c");
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.counters["inFlight"] = static_cast<double>(host->requestsInFlight());
}
BENCHMARK(BM_HostFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_QuitWithRequestsInFlight(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::error);
    SilentListener silent;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(GameBuild(silent.Url()));
        HostSettings settings = HostSettings::FromBuild(engine->build());
        engine->AddModule(std::make_unique<SimulatedHost>(settings, std::nullopt, std::make_unique<DrawnHostPresenter>(),
                                                          [] { return std::make_unique<CurlTransport>(); }));
        SimulatedHost* host = SimulatedHost::instance();
        for (int i = 0; i < 8; ++i) host->Request(silent.Url(), HttpRequestOptions{}, {}, {});
        engine->Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        engine.reset();
    }
}
BENCHMARK(BM_QuitWithRequestsInFlight)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
