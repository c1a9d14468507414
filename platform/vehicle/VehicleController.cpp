#include "platform/vehicle/VehicleController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/vehicle/detail/VehicleRig.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bg {
namespace {

constexpr float kKmh = 3.6f;
// Below this share of the steering rate the wheels would lag a whole corner behind the driver.
constexpr float kMinSensitivity = 0.1f;
constexpr float kAirDensity = 1.2f;
constexpr float kDegrees = 3.14159265f / 180;
// Drive fades out over the last share of top speed (a governor rather than a wall).
constexpr float kGovernorBand = 0.15f;
// More brake than this takes the drive away (Bullet ignores brakes on a driven wheel).
constexpr float kBrakeTakesDrive = 0.05f;
// Below this speed (m/s) the brakes also hold the vehicle against the slope.
constexpr float kHoldSpeed = 1;
constexpr float kIdleRevs = 0.2f;
constexpr float kThrottleRevs = 0.3f;
constexpr float kRevResponse = 6; // per second
// Gear tops as shares of top speed; after a shift the revs fall to this share of the last top.
constexpr std::array kGearTops = {0.2f, 0.4f, 0.65f, 1.0f};
constexpr float kShiftDrop = 0.55f;

} // namespace

namespace {
// Engine sound pitch at idle revs and its rise to the top of a gear.
constexpr float kIdlePitch = 0.6f;
constexpr float kPitchPerRev = 0.9f;
// The brakes vent when the vehicle comes to rest on them (below kHissAt m/s, above the speed at
// which the driving controls turn "back" into reverse) after driving faster than kHissAfter since
// it last vented.
constexpr float kHissAfter = 2.5f;
constexpr float kHissAt = 1.0f;
} // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::Describe(ClassBuilder<VehicleController>& c) {
    c.Field("wheels", &VehicleController::wheels)
        .Field("wheelRadius", &VehicleController::wheelRadius)
        .Field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .Field("suspensionTravel", &VehicleController::suspensionTravel)
        .Field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .Field("suspensionCompression", &VehicleController::suspensionCompression)
        .Field("suspensionRelaxation", &VehicleController::suspensionRelaxation)
        .Field("tyreGrip", &VehicleController::tyreGrip)
        .Field("rollInfluence", &VehicleController::rollInfluence)
        .Field("driveForce", &VehicleController::driveForce)
        .Field("brakeForce", &VehicleController::brakeForce)
        .Field("handbrakeForce", &VehicleController::handbrakeForce)
        .Field("topSpeedKmh", &VehicleController::topSpeedKmh)
        .Field("reverseTopSpeedKmh", &VehicleController::reverseTopSpeedKmh)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .Field("highSpeedSteering", &VehicleController::highSpeedSteering)
        .Field("steerFadeKmh", &VehicleController::steerFadeKmh)
        .Field("steerRate", &VehicleController::steerRate)
        .Field("rollingResistance", &VehicleController::rollingResistance)
        .Field("dragArea", &VehicleController::dragArea)
        .Field("steeringSensitivity", &VehicleController::steeringSensitivity)
        .Field("lowBeam", &VehicleController::lowBeam)
        .Field("headlights", &VehicleController::headlights)
        .Field("reverseLights", &VehicleController::reverseLights)
        .Field("engineRunning", &VehicleController::engineRunning)
        .Field("engineSound", &VehicleController::engineSound)
        .Field("horn", &VehicleController::horn)
        .Field("brakeHiss", &VehicleController::brakeHiss)
        .Field("reverseBeeper", &VehicleController::reverseBeeper)
        .Field("hoodOverlay", &VehicleController::hoodOverlay)
        .Operation("StartEngine", &VehicleController::StartEngine)
        .Operation("KillEngine", &VehicleController::KillEngine)
        .Operation("ToggleLowBeam", &VehicleController::ToggleLowBeam)
        .Operation("HornOn", &VehicleController::HornOn)
        .Operation("HornOff", &VehicleController::HornOff);
}

void VehicleController::OnFrame() {
    KeepMotion();
    const auto show = [](const std::vector<Ref<SceneObject>>& lamps, bool on) {
        for (const Ref<SceneObject>& lamp : lamps)
            if (SceneObject* o = lamp.Get(); o && o->ActiveSelf() != on)
                o->SetActive(on);
    };
    show(headlights, lowBeam);
    show(reverseLights, CurrentGear() == Gear::Reverse);
    PlaySounds();
}

void VehicleController::PlaySounds() {
    const auto keep = [](AudioSource* sound, bool on) {
        if (sound && on && !sound->IsPlaying())
            sound->Play();
        else if (sound && !on && sound->IsPlaying())
            sound->Stop();
    };
    keep(engineSound.Get(), engineRunning);
    if (AudioSource* engine = engineSound.Get())
        engine->pitch = kIdlePitch + m_revs * kPitchPerRev;
    keep(horn.Get(), m_horn);
    keep(reverseBeeper.Get(), CurrentGear() == Gear::Reverse);
    const float speed = std::abs(ForwardSpeed());
    if (speed > kHissAfter)
        m_hissDue = true;
    // A stop freezes the bus where it parks it: that is coming to rest too.
    const RigidBody* body = Body();
    const bool frozen = body && body->isKinematic;
    const bool braking = m_inputs.brake > 0 || m_inputs.handbrake;
    if (m_hissDue && (frozen || (speed < kHissAt && braking))) {
        m_hissDue = false;
        if (AudioSource* hiss = brakeHiss.Get())
            hiss->Play();
    }
}

void VehicleController::SetInputs(const VehicleInputs& inputs) {
    m_inputs.throttle = std::clamp(inputs.throttle, -1.0f, 1.0f);
    m_inputs.brake = std::clamp(inputs.brake, 0.0f, 1.0f);
    m_inputs.steering = std::clamp(inputs.steering, -1.0f, 1.0f);
    m_inputs.handbrake = inputs.handbrake;
    if (m_inputs.throttle != 0)
        m_reverse = m_inputs.throttle < 0;
}

Gear VehicleController::CurrentGear() const {
    if (!engineRunning)
        return Gear::Neutral;
    return m_reverse ? Gear::Reverse : Gear::Drive;
}

float VehicleController::SpeedKmh() const {
    const RigidBody* body = Body();
    return body ? glm::length(body->Velocity()) * kKmh : 0;
}

float VehicleController::ForwardSpeed() const {
    const RigidBody* body = Body();
    return body ? glm::dot(body->Velocity(), GetTransform().Forward()) : 0;
}

RigidBody* VehicleController::Body() const {
    return m_body.Of(Owner());
}

int VehicleController::WheelsOnGround() const {
    return m_rig ? m_rig->WheelsOnGround() : 0;
}

void VehicleController::OnFirstActive() {
    if (!Body())
        Log::Error("VehicleController on '{}' needs a RigidBody on the same object", Owner().Path());
}

void VehicleController::OnPhysicsStep() {
    const float dt = Time::FixedDelta();
    RigidBody* body = Body();
    // The rig first: on a body switched on again it restores the motion the speed is read from.
    const bool drivable = body && !body->isKinematic && BuildRig();
    const float speed = ForwardSpeed();
    const float steerBefore = m_steerAngle;
    Steer(speed, dt);
    UpdateRevs(speed, dt);
    if (!drivable)
        return;
    const Drive drive = DriveFor(speed);
    if (body->IsSleeping()) {
        // A parked bus sleeps until driven or steered (its front wheels must show the turn).
        if (drive.engineForce == 0 && m_steerAngle == steerBefore)
            return;
        body->WakeUp();
    }
    m_rig->Step(*this, drive.engineForce, drive.brake, drive.handbrake, m_steerAngle * kDegrees, dt);
    Resist(*body, speed, dt);
    HoldWithBrakes(*body, drive, speed);
    m_rig->PlaceWheels(Owner(), *this);
}

bool VehicleController::BuildRig() {
    RigidBody* body = Body();
    detail::BodyProxy* chassis = body ? detail::PhysicsWorld::ProxyOf(*body) : nullptr;
    if (!chassis)
        return false;
    if (m_rig && m_rig->Drives(*chassis))
        return true;
    // A new body (the vehicle was switched off and on again): keep the wheels as first authored,
    // and go on with the drive where it stood, as a pause and resume expect.
    if (!m_rig) {
        m_rig = std::make_unique<detail::VehicleRig>(*chassis, *this, detail::VehicleRig::MountsOf(*this));
        return true;
    }
    const std::vector<detail::WheelState> wheels = m_rig->WheelStates();
    m_rig = std::make_unique<detail::VehicleRig>(*chassis, *this, m_rig->TakeMounts());
    m_rig->Resume(wheels);
    body->SetVelocity(m_motion.velocity);
    body->SetAngularVelocity(m_motion.angular);
    return true;
}

void VehicleController::KeepMotion() {
    const RigidBody* body = Body();
    const bool moving = body && !body->isKinematic;
    m_motion = {moving ? body->Velocity() : Vector3(0), moving ? body->AngularVelocity() : Vector3(0)};
}

VehicleController::Drive VehicleController::DriveFor(float forwardSpeed) const {
    Drive drive;
    drive.brake = brakeForce * m_inputs.brake;
    drive.handbrake = m_inputs.handbrake ? handbrakeForce : 0;
    if (!engineRunning || m_inputs.throttle == 0 || m_inputs.brake > kBrakeTakesDrive || m_inputs.handbrake)
        return drive;
    const bool forward = m_inputs.throttle > 0;
    const float limit = (forward ? topSpeedKmh : reverseTopSpeedKmh) / kKmh;
    const float along = forward ? forwardSpeed : -forwardSpeed;
    const float governor = limit > 0 ? std::clamp((limit - along) / (kGovernorBand * limit), 0.0f, 1.0f) : 0;
    drive.engineForce = driveForce * m_inputs.throttle * governor;
    return drive;
}

void VehicleController::Steer(float forwardSpeed, float dt) {
    const float fade = std::max(steerFadeKmh / kKmh, 1.0f);
    const float fast = std::clamp(std::abs(forwardSpeed) / fade, 0.0f, 1.0f);
    const float lock = maxSteerAngle * (1 + (highSpeedSteering - 1) * fast);
    const float target = m_inputs.steering * lock;
    const float turn = steerRate * std::clamp(steeringSensitivity, kMinSensitivity, 1.0f) * dt;
    m_steerAngle += std::clamp(target - m_steerAngle, -turn, turn);
}

void VehicleController::UpdateRevs(float forwardSpeed, float dt) {
    float target = 0;
    if (engineRunning) {
        const float share = std::abs(forwardSpeed) / std::max(topSpeedKmh / kKmh, 1.0f);
        std::size_t gear = 0;
        while (gear + 1 < kGearTops.size() && share >= kGearTops[gear])
            ++gear;
        const float low = gear == 0 ? 0 : kGearTops[gear - 1] * kShiftDrop;
        const float inGear = std::clamp((share - low) / (kGearTops[gear] - low), 0.0f, 1.0f);
        target = kIdleRevs + (1 - kIdleRevs) * std::max(inGear, kThrottleRevs * std::abs(m_inputs.throttle));
    }
    m_revs += (target - m_revs) * std::min(1.0f, kRevResponse * dt);
}

void VehicleController::Resist(RigidBody& body, float forwardSpeed, float dt) const {
    const Vector3 velocity = body.Velocity();
    const float speed = glm::length(velocity);
    if (speed < 1e-3f)
        return;
    Vector3 force = -velocity * (0.5f * kAirDensity * dragArea * speed);
    // Rolling resistance works along the wheels, and never does more than stop the vehicle.
    const float weight = body.mass * glm::length(Engine::Get().System<PhysicsSystem>().Gravity());
    const float rolling = std::min(rollingResistance * weight * m_rig->GroundedShare(),
                                   body.mass * std::abs(forwardSpeed) / dt);
    force -= GetTransform().Forward() * std::copysign(rolling, forwardSpeed);
    body.AddForce(force);
}

void VehicleController::HoldWithBrakes(RigidBody& body, const Drive& drive, float forwardSpeed) const {
    // The wheels cancel motion after gravity has already moved the body, so a braked vehicle would
    // creep downhill; the brakes' static friction holds it instead.
    const float capacity = drive.brake + drive.handbrake;
    if (capacity <= 0 || drive.engineForce != 0 || std::abs(forwardSpeed) > kHoldSpeed ||
        m_rig->GroundedShare() < 0.5f)
        return;
    const Vector3 up = GetTransform().Up();
    const Vector3 gravity = Engine::Get().System<PhysicsSystem>().Gravity();
    const Vector3 pull = (gravity - up * glm::dot(gravity, up)) * body.mass;
    const float strength = glm::length(pull);
    if (strength > 0)
        body.AddForce(-pull * std::min(1.0f, capacity / strength));
}

void VehicleWheel::Describe(RecordBuilder<VehicleWheel>& r) {
    r.Field("object", &VehicleWheel::object)
        .Field("steered", &VehicleWheel::steered)
        .Field("driven", &VehicleWheel::driven)
        .Field("handbrake", &VehicleWheel::handbrake);
}

} // namespace bg
