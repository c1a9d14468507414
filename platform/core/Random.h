#pragma once

#include <cstdint>
#include <random>

namespace bg {

/// The game's one random source. Seeded from the command line (--seed) so runs can be replayed.
class Random {
public:
    static void Seed(std::uint64_t seed) { Engine().seed(seed); }
    /// An integer from `from` up to but excluding `to`; `from` itself when `to` <= `from`.
    static int Range(int from, int to) {
        if (to <= from)
            return from;
        return std::uniform_int_distribution<int>(from, to - 1)(Engine());
    }
    /// A float from `from` to `to` inclusive.
    static float Range(float from, float to) {
        if (to <= from)
            return from;
        return std::uniform_real_distribution<float>(from, to)(Engine());
    }

private:
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{0x5eed};
        return engine;
    }
};

} // namespace bg
