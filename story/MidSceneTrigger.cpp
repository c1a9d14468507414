#include "story/MidSceneTrigger.h"

#include "level/Bus_Load.h"
#include "level/GameManagr_ForBus.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "route/BusCollision.h"

namespace {

constexpr float kQuietMusic = 0.1f;
constexpr float kDrivingMusic = 0.4f;

// Ref, so that a missing component is reported like any missing reference.
bg::Ref<bg::RigidBody> BusBody() {
    return BusCollision::Instance->Player->GetComponent<bg::RigidBody>();
}

} // namespace

void MidSceneTrigger::OnTriggerEnter(bg::Collider& other) {
    if (!other.Owner().CompareTag("Player"))
        return;
    StartSequence("PlayCutScene", PlayCutScene());
}

bg::Sequence MidSceneTrigger::PlayCutScene() {
    GameManagr_ForBus::Instance->Music->volume = kQuietMusic;
    // Never again: the cutscene plays once per level.
    Owner().Require<bg::BoxCollider>().SetEnabled(false);
    BusBody()->SetKinematic(true);
    GameManagr_ForBus::Instance->ControlBtns->SetActive(false);
    Bus_Load::Instance->Cam->SetDrivingCameraEnabled(false);
    Owner().Child(0).SetActive(true);

    co_await bg::WaitSeconds(Delay);

    BusBody()->SetKinematic(false);
    GameManagr_ForBus::Instance->ControlBtns->SetActive(true);
    Bus_Load::Instance->Cam->SetDrivingCameraEnabled(true);
    Owner().Child(0).SetActive(false);
    GameManagr_ForBus::Instance->Music->volume = kDrivingMusic;
}
