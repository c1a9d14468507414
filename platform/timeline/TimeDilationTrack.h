#pragma once

#include "platform/timeline/TimeDilationMixer.h"
#include "platform/timeline/Track.h"

namespace bg {

/// Drives the global time scale; binds nothing.
class TimeDilationTrack : public Track<TimeDilationClip, void, TimeDilationMixer> {};

} // namespace bg
