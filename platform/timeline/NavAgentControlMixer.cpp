/*
 * Sends a bound agent to the clips' destinations in track order; when several clips qualify in one
 * frame, the last one's destination is the one that stays.
 */
#include "platform/timeline/NavAgentControlMixer.h"

#include "platform/core/Transform.h"

namespace bg {

void NavAgentControlMixer::ProcessFrame(NavAgent* agent, Inputs inputs) {
    if (!agent)
        return;
    for (MixerInput<NavAgentControlClip>& input : inputs) {
        NavAgentControlClip& clip = input.data;
        if (input.weight <= 0.5f || clip.destinationSet || !clip.destination || !agent->IsOnNavMesh())
            continue;
        agent->SetDestination(clip.destination->GetTransform().Position());
        // Marked so that later frames do not set the agent off again after it has arrived.
        clip.destinationSet = true;
    }
}

} // namespace bg
