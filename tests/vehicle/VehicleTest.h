#pragma once
// A 12 m, 12 t city bus on the physics test fixture.

#include "platform/vehicle/VehicleController.h"
#include "tests/physics/PhysicsTest.h"

namespace bg::test {

constexpr float kStep = 0.02f;
constexpr float kHeight = 1.2f;

/// A 12 m, 12 t city bus as a scene would describe it: the object's origin is the centre of mass,
/// 1.2 m above the road when the springs are unloaded (kHeight).
class VehicleTest : public PhysicsTest {
protected:
    SceneObject& Bus(const Vector3& at, const Quaternion& rotation = Quaternion(1, 0, 0, 0)) {
        SceneObject& bus = At("Bus", at);
        bus.GetTransform().SetLocalRotation(rotation);
        auto& box = bus.AddComponent<BoxCollider>();
        box.size = Vector3(2.5f, 2.6f, 12);
        box.center = Vector3(0, 0.55f, 0);
        struct Spot {
            const char* name;
            Vector3 at;
            bool front;
        };
        for (const Spot& s :
             {Spot{"WheelFL", {-1.05f, -0.7f, 3}, true}, Spot{"WheelFR", {1.05f, -0.7f, 3}, true},
              Spot{"WheelRL", {-1.05f, -0.7f, -3}, false}, Spot{"WheelRR", {1.05f, -0.7f, -3}, false}})
            At(s.name, s.at, &bus);
        vehicle = &bus.AddComponent<VehicleController>();
        vehicle->wheels = {{"WheelFL", true, false, false},
                           {"WheelFR", true, false, false},
                           {"WheelRL", false, true, true},
                           {"WheelRR", false, true, true}};
        body = &Body(bus, 12000);
        return bus;
    }
    void Drive(float throttle, float brake = 0, float steering = 0, bool handbrake = false) {
        vehicle->SetInputs({throttle, brake, steering, handbrake});
    }
    /// Seconds of full throttle until `kmh`, or a negative number if not within `limit` seconds.
    float SecondsTo(float kmh, float limit) {
        Drive(1);
        for (int steps = 1; steps * kStep <= limit; ++steps) {
            RunSteps(1);
            if (vehicle->SpeedKmh() >= kmh)
                return steps * kStep;
        }
        return -1;
    }
    Vector3 Where() const { return vehicle->Owner().GetTransform().Position(); }

    VehicleController* vehicle = nullptr;
    RigidBody* body = nullptr;
};

} // namespace bg::test
