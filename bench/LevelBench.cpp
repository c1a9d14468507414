// Each level played whole, headless, as its end-to-end script plays it: the real game (every class,
// the level scene, physics, silent audio, the simulated ads) from the scene load through the
// autopilot's drive, both stops and the passengers, to the complete panel, at the fixed frame
// length of 1/60 s. Goals on one quiet core: at least 600 simulated seconds per wall second, start
// and scene load included (the "speedup" counter beside "speedup_goal"), and the frames, the
// fixed steps and everything else they run, at most twice Bullet's own stepSimulation inside
// them ("frames_per_bullet" beside "frames_per_bullet_goal"), both timed in the same run;
// "run_per_bullet" is the whole run, load included, against the same stepSimulation.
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

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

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
    double inFrames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bg::GameApp game(*options);
        if (game.Start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        const auto framesStart = std::chrono::steady_clock::now();
        std::optional<int> exitCode;
        while (!exitCode)
            exitCode = game.Frame();
        inFrames += Seconds(std::chrono::steady_clock::now() - framesStart);
        if (const auto* physics = game.GetEngine().FindSystem<bg::PhysicsSystem>()) {
            bullet += physics->TotalProfile().bullet;
            steps += static_cast<double>(physics->StepCount());
        }
        game.Shutdown();
        if (*exitCode != 0) {
            state.SkipWithError("the level was not completed");
            break;
        }
        // Headless frames are of fixed length: the unscaled clock is the time a player would spend.
        simulated += bg::Time::RealtimeSinceStart();
        wall += Seconds(std::chrono::steady_clock::now() - start);
    }
    fs::remove(play.script);
    state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["speedup"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["speedup_goal"] = 600;
    state.counters["run_per_bullet"] = wall / bullet;
    state.counters["frames_per_bullet"] = inFrames / bullet;
    state.counters["frames_per_bullet_goal"] = 2;
    state.counters["frame_us_per_step"] = inFrames / steps * 1e6;
    state.counters["bullet_us_per_step"] = bullet / steps * 1e6;
}

BENCHMARK(BM_Level)
    ->Name("WholeLevel")
    ->DenseRange(1, 5)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
