/*
 * Adds to the shared walk what follows once the passenger is at its seat. Arrived starts the
 * sitting animation and a sequence that waits, then returns the bus to driving. The sequence
 * reaches the bus, its door, the passenger camera and the controls through the BusCollision and
 * GameManagr_ForBus instances, so both must exist when the wait ends.
 */
#include "characters/PassengerPick.h"

#include "level/Bus_Load.h"
#include "level/GameManagr_ForBus.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "route/BusCollision.h"

namespace {

constexpr float kHandBackDelay = 4;

} // namespace

void PassengerPick::Arrived() {
    Owner().Require<bg::Animator>().Play("Sit");
    StartSequence("DisableCutScene", DisableCutScene());
}

bg::Sequence PassengerPick::DisableCutScene() {
    // Normal speed returns before the wait, not at the hand-back.
    bg::Time::SetTimeScale(1);
    co_await bg::WaitSeconds(kHandBackDelay);
    BusCollision& bus = *BusCollision::Instance;
    // A kinematic body does not answer to forces, so this comes before the engine is started.
    bus.Player->Require<bg::RigidBody>().SetKinematic(false);
    // The whole group rides along from now on.
    bg::Ref<bg::SceneObject>(Owner().Parent())->SetParent(&*bus.Player, true);
    GameManagr_ForBus::Instance->ControlBtns->SetActive(true);
    bus.PassengerCam->SetActive(false);
    Bus_Load::SetDrivingCamera(true);
    bus.Player->Require<bg::VehicleController>().StartEngine();
    // Takes effect at the end of the frame; the door and the music still follow.
    bg::Destroy(*this);
    bus.Door->Require<bg::Animator>().Play("DoorClose");
    GameManagr_ForBus::Instance->SetMusicQuiet(false);
}

void PassengerPick::Describe(bg::ClassBuilder<PassengerPick>& c) {
    c.Base<PassengerWalker>();
}
