#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace bg {
namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {"W",
                                                                                       "A",
                                                                                       "S",
                                                                                       "D",
                                                                                       "C",
                                                                                       "H",
                                                                                       "E",
                                                                                       "P",
                                                                                       "R",
                                                                                       "Space",
                                                                                       "Up",
                                                                                       "Down",
                                                                                       "Left",
                                                                                       "Right",
                                                                                       "Escape",
                                                                                       "Enter",
                                                                                       "Backspace",
                                                                                       "F11",
                                                                                       "PadA",
                                                                                       "PadB",
                                                                                       "PadX",
                                                                                       "PadY",
                                                                                       "PadStart",
                                                                                       "PadBack",
                                                                                       "PadLeftShoulder",
                                                                                       "PadRightShoulder"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

std::string_view KeyName(Key key) {
    return kNames.at(static_cast<std::size_t>(key));
}

std::optional<Key> ParseKey(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (SameIgnoringCase(kNames[i], name))
            return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace bg
