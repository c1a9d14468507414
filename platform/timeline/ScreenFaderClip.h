#pragma once

#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/timeline/TimelineClip.h"

namespace bg {

/// A screen-fader clip: the image's colour while it plays.
struct ScreenFaderClip {
    static constexpr ClipCaps kCaps{.blending = true};

    Color color{0, 0, 0, 1};

    ScreenFaderClip CreatePlayable() const { return *this; }

    static void Describe(RecordBuilder<ScreenFaderClip>& r) { r.Field("color", &ScreenFaderClip::color); }
};

} // namespace bg
