#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

namespace bg {

/// The game's one random source. Seeded from the command line (--seed) so runs can be replayed.
/// Draws are made from the engine's raw numbers here, not by the standard distributions, whose
/// algorithms differ between C++ libraries: a seed replays the same run on the desktop and in the
/// browser.
class Random {
public:
    static void Seed(std::uint64_t seed) { Engine().seed(seed); }
    /// An integer from `from` up to but excluding `to`; `from` itself when `to` <= `from`.
    static int Range(int from, int to) {
        if (to <= from)
            return from;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(to) - from);
        // Draws past the last whole multiple of the span are redrawn, so every value is as likely.
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t limit = kMax - kMax % span;
        std::uint64_t draw = Engine()();
        while (draw >= limit)
            draw = Engine()();
        return static_cast<int>(from + static_cast<std::int64_t>(draw % span));
    }
    /// A float from `from` to `to` inclusive.
    static float Range(float from, float to) {
        if (to <= from)
            return from;
        // 24 bits: as many steps as a float between 0.5 and 1 holds.
        constexpr std::uint64_t kSteps = (std::uint64_t{1} << 24) - 1;
        const float unit = static_cast<float>(Engine()() >> 40) / static_cast<float>(kSteps);
        return std::min(to, from + (to - from) * unit);
    }

private:
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{0x5eed};
        return engine;
    }
};

} // namespace bg
