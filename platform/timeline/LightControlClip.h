/*
 * Holds the light values that one clip adds to the blend and names them for scene data; its caps
 * allow ease ramps but no extrapolation.
 */
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/timeline/TimelineClip.h"

namespace bg {

/// A light-control clip: the light's values while it plays.
struct LightControlClip {
    static constexpr ClipCaps kCaps{.blending = true};

    Color color{1, 1, 1, 1};
    float intensity = 1;
    float bounceIntensity = 1;
    float range = 10;

    // A plain copy is enough, since the clip keeps no playing state of its own.
    LightControlClip CreatePlayable() const { return *this; }

    static void Describe(RecordBuilder<LightControlClip>& r) {
        r.Field("color", &LightControlClip::color)
            .Field("intensity", &LightControlClip::intensity)
            .Field("bounceIntensity", &LightControlClip::bounceIntensity)
            .Field("range", &LightControlClip::range);
    }
};

} // namespace bg
