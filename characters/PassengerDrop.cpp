/*
 * On arrival this walker only switches to the idle animation; the base class does the walking and
 * placing.
 */
#include "characters/PassengerDrop.h"

#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

void PassengerDrop::Arrived() {
    Owner().Require<bg::Animator>().Play("Idle");
}

void PassengerDrop::Describe(bg::ClassBuilder<PassengerDrop>& c) {
    c.Base<PassengerWalker>();
}
