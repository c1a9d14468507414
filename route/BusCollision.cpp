/*
 * Handles what the bus drives into. A trigger entry starts the Entered sequence, which sorts the
 * volume by tag or capsule shape one frame later and passes it to the matching handler. At a stop
 * or pump the bus is made kinematic, set on the volume's parking pose and shown by another camera
 * setup; a pump also starts a timed sequence on the manager that gives control back. Contacts with
 * solid objects go through OnContact, which plays effects and sounds.
 */
#include "route/BusCollision.h"

#include "level/Bus_Load.h"
#include "level/GameManagr_ForBus.h"
#include "menu/MenuSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr float kSteeringSensitivity = 0.35f;
constexpr float kRefuelSeconds = 22;

// Needs a live manager, as Instance is dereferenced directly; PassCheckpoint tests it before
// calling.
GameManagr_ForBus& Manager() {
    return *GameManagr_ForBus::Instance;
}

// A stop fires once: its box is switched off on arrival.
void DisableBox(bg::SceneObject& volume) {
    // Only the component goes off: the object stays active, as its children still provide the
    // marker and the parking pose.
    if (auto* box = volume.GetComponent<bg::BoxCollider>())
        box->SetEnabled(false);
}

// The object a contact is with: the body's object, or the collider's own without a body.
bg::SceneObject* ContactObject(const bg::Contact& contact) {
    if (!contact.other)
        return nullptr;
    // A hit on any collider of a body counts as a hit on the body's object, so tags and colliders
    // are looked up there.
    if (bg::RigidBody* body = contact.other->AttachedBody())
        return &body->Owner();
    return &contact.other->Owner();
}

// The pump's wait and its end, owned by the manager: pausing deactivates the bus, which would
// end a sequence of the bus's own and leave it frozen at the pump for good.
bg::Sequence Refuel(bg::Ref<bg::SceneObject> pump, bg::Ref<bg::RigidBody> body) {
    // What follows undoes ArriveAtPump: music, frozen body, controls and camera. The pump's box
    // and child 0 stay off, so it serves once.
    co_await bg::WaitSeconds(kRefuelSeconds);
    Manager().SetMusicQuiet(false);
    body->SetKinematic(false);
    Manager().ControlBtns->SetActive(true);
    pump->Child(2).SetActive(true);
    pump->Child(3).SetActive(false);
    pump->Child(4).SetActive(true);
    Bus_Load::SetDrivingCamera(true);
}

} // namespace

void BusCollision::OnCreated() {
    Instance = this;
}

void BusCollision::OnFirstActive() {
    if (!Player)
        return;
    // The game's own softening, scaled by the player's steering setting from the menu.
    if (auto* vehicle = Player->GetComponent<bg::VehicleController>())
        vehicle->steeringSensitivity =
            kSteeringSensitivity *
            MenuSettings::Read(MenuSettings::kSteeringSensitivityKey, MenuSettings::kDefaultSensitivity);
}

void BusCollision::OnTriggerEnter(bg::Collider& other) {
    // The volume travels as a Ref, because the sequence outlives this call and its reference
    // parameter.
    StartSequence("OnTriggerEnter", Entered(bg::Ref<bg::Collider>(other)));
}

bg::Sequence BusCollision::Entered(bg::Ref<bg::Collider> volume) {
    co_await bg::NextFrame();
    // The volume may have gone during the frame's wait.
    if (!volume)
        co_return;
    bg::SceneObject& object = volume->Owner();
    // Tested first, so a capsule makes a checkpoint of an object whatever its tag. RouteArrow's
    // IsTarget lists the same tags and has to change together with this chain.
    if (object.CompareTag("CheckPoint") || object.GetComponent<bg::CapsuleCollider>())
        PassCheckpoint(object);
    else if (object.CompareTag("PickPoint"))
        ArriveAtPickUp(object);
    else if (object.CompareTag("DropPoint"))
        ArriveAtDropOff(object);
    else if (object.CompareTag("Fuel_Pump"))
        ArriveAtPump(object);
}

void BusCollision::PassCheckpoint(bg::SceneObject& checkpoint) {
    if (GameManagr_ForBus::Instance && GameManagr_ForBus::Instance->CheckpointSound) {
        CheckPointParticles->Play();
        Manager().CheckpointSound->Play();
    }
    // Switches off the whole object, so the checkpoint cannot fire again and RouteArrow passes
    // over it.
    checkpoint.SetActive(false);
}

// The bus is still kinematic on return; unlike at the pump, no timer is started here to release
// it.
void BusCollision::ArriveAtPickUp(bg::SceneObject& stop) {
    Manager().SetMusicQuiet(true);
    DisableBox(stop);
    // Comes before Park, so that leftover speed and gravity do not carry the body off the parking
    // pose.
    Freeze();
    stop.Child(0).SetActive(false);
    stop.Child(2).SetActive(true);
    Park(stop);
    ShowDoor();
    Manager()._Messages_Panels->SetActive(true);
}

// Runs like a pick-up, except that the engine is killed, the message panel is hidden and child 2
// is left as it is.
void BusCollision::ArriveAtDropOff(bg::SceneObject& stop) {
    Manager().SetMusicQuiet(true);
    DisableBox(stop);
    Freeze();
    stop.Child(0).SetActive(false);
    Park(stop);
    ShowDoor();
    Player->Require<bg::VehicleController>().KillEngine();
    Manager()._Messages_Panels->SetActive(false);
}

void BusCollision::ArriveAtPump(bg::SceneObject& pump) {
    DisableBox(pump);
    Manager().SetMusicQuiet(true);
    Freeze();
    pump.Child(0).SetActive(false);
    pump.Child(3).SetActive(true);
    Park(pump);
    Manager().ControlBtns->SetActive(false);
    Bus_Load::SetDrivingCamera(false);
    // The body is looked up now and handed over, so the sequence needs nothing from this behaviour
    // once it waits.
    Manager().StartSequence("Refuel", Refuel(&pump, Body()));
}

bg::Ref<bg::RigidBody> BusCollision::Body() const {
    return Player->GetComponent<bg::RigidBody>();
}

void BusCollision::Freeze() {
    Body()->SetKinematic(true);
}

void BusCollision::Park(bg::SceneObject& volume) {
    // World position and rotation are copied, so it does not matter how the volume is nested in
    // the route.
    const bg::Transform& pose = volume.Child(1).GetTransform();
    GetTransform().SetPosition(pose.Position());
    GetTransform().SetRotation(pose.Rotation());
}

void BusCollision::ShowDoor() {
    Manager().DoorButton->SetActive(true);
    Manager().ControlBtns->SetActive(false);
    PassengerCam->SetActive(true);
    Bus_Load::SetDrivingCamera(false);
}

void BusCollision::OnContact(const bg::Contact& contact) {
    bg::SceneObject* other = ContactObject(contact);
    if (!other)
        return;
    if (other->GetComponent<bg::MeshCollider>() || other->GetComponent<bg::BoxCollider>()) {
        // Pedestrians are sorted out first, so hitting one plays neither the effect nor the crowd
        // sound in this block.
        if (other->CompareTag("Pedestrian")) {
            bg::Log::Info("Kill");
        } else if (HitEffect) {
            HitEffect->Play();
            Manager().CrowdSound->Play();
        }
    }
    // Independent of the collider test above: a Traffic object with a box or mesh collider goes
    // through both blocks, one without only through this.
    if (other->CompareTag("Traffic")) {
        HitEffect->Play();
        Manager().HitSound->Play();
        Manager().CrowdSound->Play();
    }
}

void BusCollision::Describe(bg::ClassBuilder<BusCollision>& c) {
    c.Field("Player", &BusCollision::Player)
        .Field("HoodCanvas", &BusCollision::HoodCanvas)
        .Field("HitEffect", &BusCollision::HitEffect)
        .Field("CheckPointParticles", &BusCollision::CheckPointParticles)
        .Field("PassengerCam", &BusCollision::PassengerCam)
        .Field("Door", &BusCollision::Door);
}
