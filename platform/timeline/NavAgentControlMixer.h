#pragma once

#include "platform/timeline/NavAgent.h"
#include "platform/timeline/NavAgentControlClip.h"
#include "platform/timeline/TrackMixer.h"

namespace bg {

/// Sends the agent to the position of each clip's destination once: when the clip's weight
/// exceeds 0.5, it has a destination and has not sent it, and the agent stands on a surface
/// (otherwise it tries again next frame).
class NavAgentControlMixer : public TrackMixer<NavAgentControlClip, NavAgent> {
public:
    /// Each evaluated frame; an unbound track does nothing.
    void ProcessFrame(NavAgent* agent, Inputs inputs) override;
};

} // namespace bg
