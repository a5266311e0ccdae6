// One frame of the scene layer: 1,000 components with a trivial per-frame step and 1,000 live
// routines that each wait for the end of the frame.
#include <benchmark/benchmark.h>

#include "platform/scene/scene.h"

namespace bs {
namespace {

class Ticker : public Component {
    BS_COMPONENT(Ticker, Component)
public:
    int ticks = 0;
    int ends = 0;
    void Update() override { ++ticks; }
    Routine EveryFrameEnd() {
        for (;;) {
            ++ends;
            co_await WaitForEndOfFrame{};
        }
    }
};
BS_REGISTER_COMPONENT(Ticker)

void BM_SceneFrame(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::error);
    Engine engine;
    GameObject& root = GameObject::Create("root");
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = GameObject::Create("t" + std::to_string(i), &root);
        Ticker& t = o.AddComponent<Ticker>();
        t.StartRoutine(t.EveryFrameEnd());
        tickers.push_back(&t);
    }
    engine.Frame(1.0 / 60.0);  // every Start runs here
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    long long ticks = 0;
    for (Ticker* t : tickers) ticks += t->ticks;
    state.counters["updates/frame"] = static_cast<double>(ticks) / static_cast<double>(state.iterations() + 1);
    state.counters["routines"] = static_cast<double>(engine.routines().pendingCount());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
