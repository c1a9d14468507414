#pragma once

namespace bg {
class Registry;
}

/// Registers the story classes (SubtitleTrack, CutSceneManager, MidSceneTrigger).
void RegisterStoryClasses(bg::Registry& registry);
