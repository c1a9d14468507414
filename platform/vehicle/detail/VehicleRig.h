#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/detail/WheelRaycaster.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

namespace bg {
class SceneObject;
class VehicleController;
} // namespace bg

namespace bg::detail {

struct BodyProxy;

/// A wheel as authored: where it sits unloaded, in the vehicle's space, and what it does.
struct WheelMount {
    Ref<SceneObject> object;
    Vector3 rest{0};
    Quaternion rotation{1, 0, 0, 0};
    bool steered = false;
    bool driven = false;
    bool handbrake = false;
};

/// What a wheel is doing, carried over when the rig is rebuilt for a new body of the same vehicle.
struct WheelState {
    float suspensionLength = 0;
    float rotation = 0;
    float spin = 0; ///< rotation per step
};

/// Bullet's raycast vehicle on one chassis body, stepped by the controller before each world step
/// (not as a world action, so it can never outlive the body it drives).
class VehicleRig {
public:
    VehicleRig(BodyProxy& chassis, const VehicleController& tuning, std::vector<WheelMount> mounts);

    /// The wheels of `controller`'s object, as they are placed now; missing objects are reported and skipped.
    static std::vector<WheelMount> MountsOf(const VehicleController& controller);

    /// True when built for this very body.
    bool Drives(const BodyProxy& chassis) const;
    std::vector<WheelMount> TakeMounts() { return std::move(m_mounts); }
    std::vector<WheelState> WheelStates() const;
    /// Puts the wheels back as `states` had them (as many as both have).
    void Resume(const std::vector<WheelState>& states);

    /// One step: totals in newtons shared among the driven, all and handbrake wheels; steering in radians.
    void Step(const VehicleController& tuning, float drive, float brake, float handbrake, float steer,
              float dt);
    int WheelsOnGround() const;
    /// Share of the wheels touching the ground, 0 without wheels.
    float GroundedShare() const;
    /// Moves the wheel objects to the wheels' current places.
    void PlaceWheels(const SceneObject& vehicle, const VehicleController& tuning) const;

private:
    /// Lets the wheel rays of the coming update test only what stands around them.
    void GatherRoad();

    const BodyProxy* m_chassisProxy;
    const btRigidBody* m_chassis;
    std::vector<WheelMount> m_mounts;
    WheelRaycaster m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
};

} // namespace bg::detail
