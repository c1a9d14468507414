#pragma once

#include "platform/timeline/LightControlMixer.h"
#include "platform/timeline/Track.h"

namespace bg {

/// Drives a Light: colour, intensity and range blended from its clips.
class LightControlTrack : public Track<LightControlClip, Light, LightControlMixer> {};

} // namespace bg
