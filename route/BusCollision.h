#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/render/ParticleEffect.h"

namespace bg {
class Collider;
class RigidBody;
} // namespace bg

/// The bus's route-event handler, on the root object of each bus. Only the chosen bus is
/// activated, so the one handler that comes to life publishes itself as `Instance`. Trigger
/// volumes the bus enters are checkpoints, stops and fuel pumps, told apart by tag; a stop or
/// pump uses its children by index (0 marker, 1 parking pose, 2 to 4 what it shows).
class BusCollision : public bg::Behaviour {
public:
    static inline bg::Ref<BusCollision> Instance;

    bg::Ref<bg::SceneObject> Player;       ///< the bus itself: body, vehicle controller, tag "Player"
    bg::Ref<bg::SceneObject> HoodCanvas;   ///< driver's-view overlay, switched by the vehicle camera
    bg::Ref<bg::ParticleEffect> HitEffect; ///< played on collisions
    bg::Ref<bg::ParticleEffect> CheckPointParticles;
    bg::Ref<bg::SceneObject> PassengerCam; ///< camera on the door and passengers at a stop
    bg::Ref<bg::SceneObject> Door;         ///< the bus door, with its "DoorOpen" and "DoorClose" states

    void OnTriggerEnter(bg::Collider& other) override;
    void OnContact(const bg::Contact& contact) override;

    static void Describe(bg::ClassBuilder<BusCollision>& c);

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    bg::Sequence Entered(bg::Ref<bg::Collider> volume);
    void PassCheckpoint(bg::SceneObject& checkpoint);
    void ArriveAtPickUp(bg::SceneObject& stop);
    void ArriveAtDropOff(bg::SceneObject& stop);
    void ArriveAtPump(bg::SceneObject& pump);
    bg::Ref<bg::RigidBody> Body() const;
    /// The bus stops dead and stays put.
    void Freeze();
    /// Puts the bus at the parking pose, child 1 of the volume.
    void Park(bg::SceneObject& volume);
    /// The stop's view: door button, passenger camera, no driving controls or driving camera.
    void ShowDoor();
};
