#pragma once

#include <limits>
#include <string_view>

namespace bg {

/// An integer preference's key and the values the game accepts for it. Reads come back clamped
/// to min..max and writes are saturated there, so a damaged or edited store can never hand the game
/// a value it does not expect.
struct IntPreference {
    std::string_view key;
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
};

} // namespace bg
