// Each level played whole, headless, as its end-to-end script plays it: the real game (every class,
// the level scene, physics, silent audio, the simulated ads) from the scene load through the
// autopilot's drive, both stops and the passengers, to the complete panel, at the fixed frame
// length of 1/60 s. Goals on one quiet core: at least 600 simulated seconds per wall second (the
// "speedup" counter beside "speedup_goal"), and the whole run at most twice Bullet's own
// stepSimulation, both timed in the same run ("run_per_bullet" beside "run_per_bullet_goal").
// Reproduce pinned to one core:
//   taskset -c 0 build/bench/busgame_bench --benchmark_filter=WholeLevel
#include "app/GameApp.h"
#include "bench/LevelScripts.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

void BM_Level(benchmark::State& state) {
    const bg::bench::PlayThrough play = bg::bench::PrepareLevel(static_cast<int>(state.range(0)));
    const std::optional<bg::LaunchOptions> options =
        play.script.empty() ? std::nullopt : bg::bench::LevelOptions(play);
    if (!options) {
        state.SkipWithError("no end-to-end script that reaches the complete panel");
        return;
    }
    double simulated = 0;
    double bullet = 0;
    double steps = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bg::GameApp game(*options);
        game.SetBeforeQuit([&](const bg::Engine& engine) {
            if (const auto* physics = engine.FindSystem<bg::PhysicsSystem>()) {
                bullet += physics->TotalProfile().bullet;
                steps += static_cast<double>(physics->StepCount());
            }
        });
        if (game.Run() != 0) {
            state.SkipWithError("the level was not completed");
            break;
        }
        // Headless frames are of fixed length: the unscaled clock is the time a player would spend.
        simulated += bg::Time::RealtimeSinceStart();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    fs::remove(play.script);
    state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["speedup"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["speedup_goal"] = 600;
    state.counters["run_per_bullet"] = wall / bullet;
    state.counters["run_per_bullet_goal"] = 2;
    state.counters["run_us_per_step"] = wall / steps * 1e6;
    state.counters["bullet_us_per_step"] = bullet / steps * 1e6;
}

BENCHMARK(BM_Level)
    ->Name("WholeLevel")
    ->DenseRange(1, 5)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
