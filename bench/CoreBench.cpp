// Per-frame cost of the engine's own work: frame hooks and waiting sequences.
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bg;

class Ticker : public Behaviour {
public:
    int frames = 0;
    // Does next to nothing, so the time measured is the engine's cost of calling the hook.
    void OnFrame() override { ++frames; }
};

class Sleeper : public Behaviour {
public:
    // Far longer than the benchmark simulates: at 1/60 s a frame this wait takes 6e10 frames, so
    // the sequences stay suspended while they are timed.
    Sequence Sleep() { co_await WaitSeconds(1e9f); }
};

void BM_FrameHooks(benchmark::State& state) {
    Engine engine;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        engine.ActiveScene().CreateObject("t").AddComponent<Ticker>();
    // Runs one frame untimed, so work done only on a behaviour's first frame stays out of the
    // figure.
    engine.RunFrame(1 / 60.0f);
    for (auto _ : state)
        engine.RunFrame(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    // The inverted rate is elapsed seconds per behaviour per frame: 10000 behaviours in a 50 us
    // frame give 5e-9, which is 5 ns.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingSequences(benchmark::State& state) {
    Engine engine;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Sleeper& s = engine.ActiveScene().CreateObject("s").AddComponent<Sleeper>();
        s.StartSequence("sleep", s.Sleep());
    }
    engine.RunFrame(1 / 60.0f);
    for (auto _ : state)
        engine.RunFrame(1 / 60.0f);
    state.counters["ns_per_sequence"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
