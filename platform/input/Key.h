#pragma once

#include "platform/core/NamedEnum.h"

#include <array>
#include <optional>
#include <string_view>

namespace bg {

/// Keyboard keys and game-controller buttons the game reads, by one name each
/// ("W", "Space", "Left", "PadA").
enum class Key {
    W,
    A,
    S,
    D,
    C,
    H,
    E,
    P,
    R,
    B,
    Space,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Enter,
    Backspace,
    F11,
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadBack,
    PadLeftShoulder,
    PadRightShoulder,
    Count
};

/// Written by name in scene data ("shortcuts": ["E", "PadX"]).
template <> struct FieldCodec<Key> : NamedEnum<FieldCodec<Key>, Key> {
    static constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kValues{
        "W",
        "A",
        "S",
        "D",
        "C",
        "H",
        "E",
        "P",
        "R",
        "B",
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
};

/// The key's name as the console writes it.
std::string_view KeyName(Key key);
/// Parses a name (case-insensitive); empty for an unknown name.
std::optional<Key> ParseKey(std::string_view name);

} // namespace bg
