/*
 * Fills the given registry by passing it to each area's registration function in turn. Start-up
 * calls this before applying the menu choices, which look up MM_ in the registry, and before
 * loading the first scene.
 */
#include "app/GameClasses.h"

#include "ads/AdsClasses.h"
#include "characters/CharacterClasses.h"
#include "level/LevelClasses.h"
#include "menu/MenuClasses.h"
#include "platform/anim/AnimClasses.h"
#include "platform/audio/AudioClasses.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/RenderClasses.h"
#include "platform/timeline/TimelineClasses.h"
#include "platform/ui/UiClasses.h"
#include "platform/vehicle/VehicleClasses.h"
#include "route/RouteClasses.h"
#include "story/StoryClasses.h"

namespace bg {

void RegisterGameClasses(Registry& registry) {
    RegisterUiClasses(registry);
    RegisterRenderClasses(registry);
    RegisterAudioClasses(registry);
    RegisterAnimClasses(registry);
    RegisterPhysicsClasses(registry);
    RegisterVehicleClasses(registry);
    RegisterTimelineClasses(registry);
    // The platform's classes are in by now; from here on come the game's own.
    RegisterAdsClasses(registry);
    RegisterMenuClasses(registry);
    RegisterRouteClasses(registry);
    RegisterCharacterClasses(registry);
    RegisterLevelClasses(registry);
    RegisterStoryClasses(registry);
}

} // namespace bg
