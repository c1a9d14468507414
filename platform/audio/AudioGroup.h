#pragma once

#include "platform/core/NamedEnum.h"

#include <array>

namespace bg {

/// What a source plays, so that the player's music and sound settings each reach their own
/// sources (AudioSystem::SetGroupVolume).
enum class AudioGroup { Sound, Music };

template <> struct FieldCodec<AudioGroup> : NamedEnum<FieldCodec<AudioGroup>, AudioGroup> {
    static constexpr std::array kValues{"Sound", "Music"};
};

} // namespace bg
