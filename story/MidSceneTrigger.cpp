/*
 * Freezes the bus for a cutscene when a collider tagged "Player" enters, then gives control back.
 * PlayCutScene quietens the music, hides the controls, leaves the driving camera and shows the
 * first child; after the wait it reverses each of these.
 */
#include "story/MidSceneTrigger.h"

#include "level/Bus_Load.h"
#include "level/GameManagr_ForBus.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "route/BusCollision.h"

namespace {

// Ref, so that a missing component is reported like any missing reference.
bg::Ref<bg::RigidBody> BusBody() {
    return BusCollision::Instance->Player->GetComponent<bg::RigidBody>();
}

} // namespace

void MidSceneTrigger::OnTriggerEnter(bg::Collider& other) {
    // Other colliders are ignored, so they can't use up the single showing.
    if (!other.Owner().CompareTag("Player"))
        return;
    StartSequence("PlayCutScene", PlayCutScene());
}

bg::Sequence MidSceneTrigger::PlayCutScene() {
    GameManagr_ForBus::Instance->SetMusicQuiet(true);
    // Never again: the cutscene plays once per level.
    Owner().Require<bg::BoxCollider>().SetEnabled(false);
    // A kinematic body ignores forces, which holds the bus in place.
    BusBody()->SetKinematic(true);
    GameManagr_ForBus::Instance->ControlBtns->SetActive(false);
    Bus_Load::SetDrivingCamera(false);
    Owner().Child(0).SetActive(true);

    co_await bg::WaitSeconds(Delay);

    // Everything is restored except the box trigger, which stays disabled.
    BusBody()->SetKinematic(false);
    GameManagr_ForBus::Instance->ControlBtns->SetActive(true);
    Bus_Load::SetDrivingCamera(true);
    Owner().Child(0).SetActive(false);
    GameManagr_ForBus::Instance->SetMusicQuiet(false);
}

void MidSceneTrigger::Describe(bg::ClassBuilder<MidSceneTrigger>& c) {
    c.Field("Delay", &MidSceneTrigger::Delay);
}
