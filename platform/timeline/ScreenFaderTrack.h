#pragma once

#include "platform/timeline/ScreenFaderMixer.h"
#include "platform/timeline/Track.h"

namespace bg {

/// Drives a UI Image's colour, for fades to and from a colour over the whole screen.
class ScreenFaderTrack : public Track<ScreenFaderClip, Image, ScreenFaderMixer> {};

} // namespace bg
