// The five levels played over and over in one process, as their end-to-end scripts play them, with
// the resident memory sampled after every round. Whatever a level leaves behind (log lines, caches,
// registries, scene objects) shows as growth. Goal: under 1 MiB per 100 levels after the first
// round, the "growth_per_100_levels_MiB" counter. Information lines are logged (and captured) as in
// a player's run; send standard error away. The argument is the number of rounds:
//   build/bench/busgame_bench --benchmark_filter=Soak 2>/dev/null
#include "app/GameApp.h"
#include "bench/LevelScripts.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr int kLevels = 5;
constexpr double kMiB = 1024.0 * 1024.0;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMiB;
}

void BM_Soak(benchmark::State& state) {
    const auto rounds = static_cast<int>(state.range(0));
    std::array<bg::bench::PlayThrough, kLevels> plays;
    std::array<std::optional<bg::LaunchOptions>, kLevels> options;
    for (int level = 1; level <= kLevels; ++level) {
        const auto i = static_cast<std::size_t>(level - 1);
        plays[i] = bg::bench::PrepareLevel(level);
        options[i] = plays[i].script.empty() ? std::nullopt : bg::bench::LevelOptions(plays[i], "info");
        if (!options[i]) {
            state.SkipWithError("a level without an end-to-end script that reaches the complete panel");
            return;
        }
    }
    const double atStart = ResidentMiB();
    double afterFirstRound = 0;
    double atEnd = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (const std::optional<bg::LaunchOptions>& level : options)
                if (bg::GameApp(*level).Run() != 0) {
                    state.SkipWithError("a level was not completed");
                    return;
                }
            (round == 0 ? afterFirstRound : atEnd) = ResidentMiB();
        }
    }
    for (const bg::bench::PlayThrough& play : plays)
        std::filesystem::remove(play.script);
    const double laterLevels = static_cast<double>((rounds - 1) * kLevels);
    state.counters["levels"] = rounds * kLevels;
    state.counters["rss_start_MiB"] = atStart;
    state.counters["rss_first_round_MiB"] = afterFirstRound;
    state.counters["rss_end_MiB"] = atEnd;
    state.counters["growth_per_100_levels_MiB"] =
        laterLevels > 0 ? (atEnd - afterFirstRound) / laterLevels * 100 : 0;
}

BENCHMARK(BM_Soak)->Name("Soak")->Arg(12)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
