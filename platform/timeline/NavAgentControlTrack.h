#pragma once

#include "platform/timeline/NavAgentControlMixer.h"
#include "platform/timeline/Track.h"

namespace bg {

/// Drives a NavAgent: each clip sends it to its destination once per built timeline.
class NavAgentControlTrack : public Track<NavAgentControlClip, NavAgent, NavAgentControlMixer> {};

} // namespace bg
