#pragma once

#include "platform/core/Registry.h"
#include "platform/timeline/TimelineClip.h"

namespace bg {

/// A time-dilation clip: the game's time scale while it plays.
struct TimeDilationClip {
    static constexpr ClipCaps kCaps{.blending = true, .extrapolation = true};

    float timeScale = 1;

    TimeDilationClip CreatePlayable() const { return *this; }

    static void Describe(RecordBuilder<TimeDilationClip>& r) {
        r.Field("timeScale", &TimeDilationClip::timeScale);
    }
};

} // namespace bg
