/*
 * Makes Animator and StateSounds known to the registry, each under its own class name.
 */
#include "platform/anim/AnimClasses.h"

#include "platform/anim/Animator.h"
#include "platform/anim/StateSounds.h"
#include "platform/core/Registry.h"

namespace bg {

void RegisterAnimClasses(Registry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<StateSounds>("StateSounds");
}

} // namespace bg
