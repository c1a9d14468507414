#include "characters/PassengerDrop.h"

#include "platform/anim/Animator.h"

void PassengerDrop::Arrived() {
    bg::Ref<bg::Animator>(Owner().GetComponent<bg::Animator>())->Play("Idle");
}
