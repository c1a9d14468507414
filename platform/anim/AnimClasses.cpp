#include "platform/anim/AnimClasses.h"

#include "platform/anim/Animator.h"

namespace bg {

void RegisterAnimClasses(Registry& registry) {
    registry.Add<Animator>("Animator");
}

} // namespace bg
