#pragma once

namespace bg {
class Registry;
/// Registers the timeline player, the sample tracks (LightControlTrack, NavAgentControlTrack,
/// ScreenFaderTrack, TextSwitcherTrack, TimeDilationTrack) and the navigation components
/// (NavAgent, NavSurface).
void RegisterTimelineClasses(Registry& registry);
} // namespace bg
