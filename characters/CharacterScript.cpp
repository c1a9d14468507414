/*
 * Runs a pedestrian's death as a timed sequence started by the run-over callback; sound,
 * pedestrian, animator and hit box are each optional.
 */
#include "characters/CharacterScript.h"

#include "characters/Pedestrian.h"
#include "level/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace {

constexpr float kRemovalSeconds = 10;

} // namespace

void CharacterScript::OnRunOver() {
    StartSequence("Hit", Hit());
}

bg::Sequence CharacterScript::Hit() {
    m_hit = true;
    // The death is the pedestrian's own: a level without its manager or sound still removes it.
    if (const GameManagr_ForBus* manager = GameManagr_ForBus::Instance.Get())
        if (bg::AudioSource* sound = manager->DeathSound.Get())
            sound->Play();
    if (auto* pedestrian = Owner().GetComponent<Pedestrian>()) {
        pedestrian->runSpeed = 0;
        pedestrian->walkSpeed = 0;
    }
    if (auto* animator = Owner().GetComponent<bg::Animator>())
        animator->Play("Death");
    // Switched off before the wait, since the object stays in the scene for those seconds.
    if (auto* box = Owner().GetComponent<HitBox>())
        box->SetEnabled(false);
    // The sequence suspends here and resumes 10 seconds later to destroy the object.
    co_await bg::WaitSeconds(kRemovalSeconds);
    bg::Destroy(Owner());
}
