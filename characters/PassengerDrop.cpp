#include "characters/PassengerDrop.h"

#include "platform/anim/Animator.h"

void PassengerDrop::Arrived() {
    Owner().Require<bg::Animator>().Play("Idle");
}
