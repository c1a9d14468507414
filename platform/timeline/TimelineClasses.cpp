/*
 * Adds the timeline player, its kinds of track and the navigation components to a registry, each
 * under a string equal to its class name.
 */
#include "platform/timeline/TimelineClasses.h"

#include "platform/core/Registry.h"
#include "platform/timeline/LightControlTrack.h"
#include "platform/timeline/NavAgent.h"
#include "platform/timeline/NavAgentControlTrack.h"
#include "platform/timeline/NavSurface.h"
#include "platform/timeline/ScreenFaderTrack.h"
#include "platform/timeline/TextSwitcherTrack.h"
#include "platform/timeline/TimeDilationTrack.h"
#include "platform/timeline/Timeline.h"

namespace bg {

void RegisterTimelineClasses(Registry& registry) {
    // Clip data and mixers need no entry here: a track describes its clips within its own `clips`
    // field and its playback holds the mixer.
    registry.Add<Timeline>("Timeline");
    registry.Add<LightControlTrack>("LightControlTrack");
    registry.Add<NavAgentControlTrack>("NavAgentControlTrack");
    registry.Add<ScreenFaderTrack>("ScreenFaderTrack");
    registry.Add<TextSwitcherTrack>("TextSwitcherTrack");
    registry.Add<TimeDilationTrack>("TimeDilationTrack");
    registry.Add<NavAgent>("NavAgent");
    registry.Add<NavSurface>("NavSurface");
}

} // namespace bg
