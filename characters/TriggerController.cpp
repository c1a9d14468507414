#include "characters/TriggerController.h"

#include "characters/BusTouch.h"
#include "characters/CharacterScript.h"
#include "characters/Pedestrian.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

namespace {

// The speeds a pedestrian walks on with once the bus has passed, whatever its template had.
constexpr float kWalkSpeedAfterBus = 10;
constexpr float kRunSpeedAfterBus = 1;

} // namespace

void TriggerController::OnTriggerEnter(bg::Collider& other) {
    Pedestrian* pedestrian = LivePedestrian();
    if (!pedestrian || !IsBus(other))
        return;
    pedestrian->runSpeed = 0;
    pedestrian->walkSpeed = 0;
    Play("Handup");
    pedestrian->GetTransform().LookAt(TouchingBody(other)->GetTransform().Position());
}

void TriggerController::OnTriggerExit(bg::Collider& other) {
    Pedestrian* pedestrian = LivePedestrian();
    // A bus switched off (the game paused) has not driven past: the pedestrian keeps waiting.
    if (!pedestrian || !IsBus(other) || EndedBySwitchOff(*this, other))
        return;
    pedestrian->runSpeed = kRunSpeedAfterBus;
    pedestrian->walkSpeed = kWalkSpeedAfterBus;
    Play("HumanoidWalk");
}

Pedestrian* TriggerController::LivePedestrian() const {
    const bg::SceneObject* parent = Owner().Parent();
    if (!parent)
        return nullptr;
    // A pedestrian lying run over must not get up and walk on when the bus drives off.
    if (const auto* hit = parent->GetComponent<CharacterScript>(); hit && hit->WasHit())
        return nullptr;
    return parent->GetComponent<Pedestrian>();
}

void TriggerController::Play(const char* state) const {
    if (auto* animator = Owner().Parent()->GetComponent<bg::Animator>())
        animator->Play(state);
}
