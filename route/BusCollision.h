#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

/// The bus's route-event handler, on the root object of each bus. Only the chosen bus is
/// activated, so the one handler that comes to life publishes itself as `Instance`.
class BusCollision : public bg::Behaviour {
public:
    static inline bg::Ref<BusCollision> Instance;

    bg::Ref<bg::SceneObject> Player;       ///< the bus itself: body, vehicle controller, tag "Player"
    bg::Ref<bg::SceneObject> HoodCanvas;   ///< driver's-view overlay, switched by the vehicle camera
    bg::Ref<bg::SceneObject> PassengerCam; ///< camera on the door and passengers at a stop
    bg::Ref<bg::SceneObject> Door;         ///< the bus door, with its "DoorOpen" and "DoorClose" states

    static void Describe(bg::ClassBuilder<BusCollision>& c) {
        c.Field("Player", &BusCollision::Player)
            .Field("HoodCanvas", &BusCollision::HoodCanvas)
            .Field("PassengerCam", &BusCollision::PassengerCam)
            .Field("Door", &BusCollision::Door);
    }

protected:
    void OnCreated() override;
};
