#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/vehicle/VehicleInputs.h"

#include <memory>
#include <string>
#include <vector>

namespace bg {

class AudioSource;
class RigidBody;
namespace detail {
class VehicleRig;
}

/// The gear an automatic gearbox shows: neutral while the engine is off, reverse from asking for
/// reverse drive until asking for forward drive again.
enum class Gear { Neutral, Drive, Reverse };

/// One wheel: a child object placed where the wheel sits at rest, which then follows the wheel
/// (suspension, steering, spin).
struct VehicleWheel {
    /// Path of the child object, relative to the vehicle's object.
    std::string object;
    bool steered = false;
    bool driven = false;
    /// Braked by the handbrake as well.
    bool handbrake = false;

    static void Describe(RecordBuilder<VehicleWheel>& r);
};

/// Drives a vehicle on raycast wheels; the defaults suit a 12-metre, 12-tonne city bus. Needs a
/// dynamic RigidBody on the same object (+Z forward, +Y up); its mass is the vehicle's. Inputs come
/// from SetInputs and stay until changed. Adds the rolling and air resistance the wheels lack, and
/// holds the vehicle still with the brakes on a slope.
class VehicleController : public Behaviour {
public:
    std::vector<VehicleWheel> wheels;
    float wheelRadius = 0.5f;
    /// Suspension length from the wheel's authored place up to its mount; it sags under load.
    float suspensionRestLength = 0.4f;
    float suspensionTravel = 0.3f;
    /// Spring rate per kilogram of vehicle and metre of compression (Bullet's convention).
    float suspensionStiffness = 20;
    float suspensionCompression = 2.4f;
    float suspensionRelaxation = 3.2f;
    /// Tyre grip: friction force over the wheel's load.
    float tyreGrip = 1.5f;
    /// How much cornering forces lean the body (0 none, 1 fully): low keeps a tall bus upright.
    float rollInfluence = 0.1f;
    /// Total drive force at full throttle, newtons.
    float driveForce = 24000;
    /// Total service brake force at full brake, newtons.
    float brakeForce = 90000;
    /// Total handbrake force, newtons, on the handbrake wheels.
    float handbrakeForce = 45000;
    float topSpeedKmh = 80;
    float reverseTopSpeedKmh = 20;
    /// Road-wheel angle at full lock, degrees, at a standstill.
    float maxSteerAngle = 35;
    /// Share of full lock left from `steerFadeKmh` on: the lock narrows with speed, so that a
    /// held key turns a tight corner slowly and a wide one at speed.
    float highSpeedSteering = 0.35f;
    float steerFadeKmh = 80;
    /// How fast the road wheels turn, degrees per second.
    float steerRate = 90;
    /// Rolling resistance coefficient (resistance over weight).
    float rollingResistance = 0.008f;
    /// Drag coefficient times frontal area, square metres.
    float dragArea = 4.5f;
    /// How quickly the road wheels follow the steering input, as a share of `steerRate` (a player
    /// setting). Full lock stays reachable at any sensitivity, so a calm setting never makes a
    /// corner impossible.
    float steeringSensitivity = 1;
    /// Low-beam headlights: the `headlights` objects are shown exactly while it is on.
    bool lowBeam = false;
    std::vector<Ref<SceneObject>> headlights;
    /// Shown exactly while in reverse.
    std::vector<Ref<SceneObject>> reverseLights;
    bool engineRunning = true;
    /// Loops while the engine runs, its pitch following the revs; stops when the engine is killed.
    Ref<AudioSource> engineSound;
    /// Loops while the horn is held (HornOn until HornOff).
    Ref<AudioSource> horn;
    /// Loops while in reverse, warning whoever is behind.
    Ref<AudioSource> reverseBeeper;
    /// Played as the vehicle comes to rest on its brakes after driving: the air brakes venting.
    Ref<AudioSource> brakeHiss;
    /// Shown by the vehicle camera in the driver's view only.
    Ref<SceneObject> hoodOverlay;

    VehicleController();
    ~VehicleController() override;

    /// The inputs to drive with from the next fixed step on.
    void SetInputs(const VehicleInputs& inputs);
    const VehicleInputs& Inputs() const { return m_inputs; }

    void StartEngine() { engineRunning = true; }
    /// A killed engine gives no drive; brakes and steering still work.
    void KillEngine() { engineRunning = false; }
    bool EngineRunning() const { return engineRunning; }
    Gear CurrentGear() const;
    void ToggleLowBeam() { lowBeam = !lowBeam; }
    void HornOn() { m_horn = true; }
    void HornOff() { m_horn = false; }

    /// Speed over ground in km/h, whichever way the vehicle moves.
    float SpeedKmh() const;
    /// Speed along the vehicle's forward axis in m/s (negative when reversing).
    float ForwardSpeed() const;
    /// Engine speed for the engine sound: 0 off, about 0.2 at idle, 1 at the top of a gear.
    float EngineRevs() const { return m_revs; }
    /// Road-wheel angle now, degrees (positive to the right).
    float SteerAngle() const { return m_steerAngle; }
    int WheelsOnGround() const;
    /// The body on the vehicle's object it drives, or null.
    RigidBody* Body() const;

    void OnFirstActive() override;
    void OnPhysicsStep() override;
    /// Keeps the lamps and the engine sound in step with the flags.
    void OnFrame() override;

    static void Describe(ClassBuilder<VehicleController>& c);

private:
    struct Drive {
        float engineForce = 0; // per driven wheel
        float brake = 0;       // per wheel, newtons
        float handbrake = 0;   // per handbrake wheel, newtons
    };

    Drive DriveFor(float forwardSpeed) const;
    void Steer(float forwardSpeed, float dt);
    void UpdateRevs(float forwardSpeed, float dt);
    void Resist(RigidBody& body, float forwardSpeed, float dt) const;
    void HoldWithBrakes(RigidBody& body, const Drive& drive, float forwardSpeed) const;
    bool BuildRig();
    /// Notes the body's motion after the frame's steps: the body forgets it when switched off.
    void KeepMotion();
    void PlaySounds();

    ComponentCache<RigidBody> m_body;
    VehicleInputs m_inputs;
    std::unique_ptr<detail::VehicleRig> m_rig;
    float m_steerAngle = 0;
    float m_revs = 0;
    bool m_reverse = false;
    bool m_horn = false;
    /// Driven fast enough since it last stood for its stop to vent the brakes.
    bool m_hissDue = false;
    struct Motion {
        Vector3 velocity{0};
        Vector3 angular{0};
    } m_motion;
};

} // namespace bg
