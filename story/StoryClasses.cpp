/*
 * Adds the story types to the registry passed in, each under a name spelt exactly like its class;
 * the subtitle track is registered alongside the behaviours.
 */
#include "story/StoryClasses.h"

#include "platform/core/Registry.h"
#include "story/CutSceneManager.h"
#include "story/IntroCameraGuide.h"
#include "story/MidSceneTrigger.h"
#include "story/SubtitleTrack.h"
#include "story/TextManager.h"

void RegisterStoryClasses(bg::Registry& registry) {
    registry.Add<SubtitleTrack>("SubtitleTrack");
    registry.Add<CutSceneManager>("CutSceneManager");
    registry.Add<IntroCameraGuide>("IntroCameraGuide");
    registry.Add<MidSceneTrigger>("MidSceneTrigger");
    registry.Add<TextManager>("TextManager");
}
