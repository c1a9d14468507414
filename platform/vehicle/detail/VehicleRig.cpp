/*
 * Runs Bullet's raycast vehicle on one chassis body and copies the result onto the wheel objects.
 * MountsOf reads the authored wheels into mounts in the vehicle's space, and the constructor adds
 * one Bullet wheel per mount in the same order, so one index serves both lists in Step and
 * PlaceWheels. Step writes tuning, forces and steering into the wheels, collects what stands
 * around their rays and then updates the vehicle. WheelStates and Resume carry suspension and spin
 * over from one rig to the next.
 */
#include "platform/vehicle/detail/VehicleRig.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BodyProxy.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>

namespace bg::detail {
namespace {
constexpr float kGravity = 9.81f;
// Bullet caps each wheel's spring force (at 6 kN, a small car's); allow three times its share of weight.
constexpr float kSpringHeadroom = 3;
const btVector3 kDown(0, -1, 0);
// With this axle, Bullet's forward (up x axle) is +Z and positive steering turns toward +X.
const btVector3 kAxle(-1, 0, 0);
// Around the wheel rays worked out here, so that rounding never leaves one of Bullet's outside.
constexpr btScalar kRaySlack = 0.1f;

// The ray starts one rest length above the authored wheel centre, so a spring at full rest length
// puts the wheel exactly at `rest`. A rest height of 0.5 and a length of 0.3 give a mount at 0.8.
btVector3 MountPoint(const WheelMount& mount, const VehicleController& tuning) {
    return ToBt(mount.rest + Vector3(0, tuning.suspensionRestLength, 0));
}
} // namespace

VehicleRig::VehicleRig(BodyProxy& chassis, const VehicleController& tuning, std::vector<WheelMount> mounts)
    : m_chassisProxy(&chassis), m_chassis(chassis.rigid.get()), m_mounts(std::move(mounts)),
      m_raycaster(*chassis.world, chassis) {
    btRaycastVehicle::btVehicleTuning bullet;
    // At least 1, so a vehicle without wheels does not divide by zero below.
    const float wheels = static_cast<float>(std::max<std::size_t>(m_mounts.size(), 1));
    // A 10000 kg body on 4 wheels gets 10000 * 9.81 * 3 / 4 = 73575 N per wheel. Step does not
    // refresh this cap, so a changed mass needs a new rig.
    bullet.m_maxSuspensionForce = chassis.component->mass * kGravity * kSpringHeadroom / wheels;
    // The vehicle keeps pointers to the body and the raycaster. m_raycaster is declared before
    // m_vehicle, so it is built first and destroyed last.
    m_vehicle = std::make_unique<btRaycastVehicle>(bullet, chassis.rigid.get(), &m_raycaster);
    // Right is X, up is Y and forward is Z, matching kDown and kAxle.
    m_vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelMount& mount : m_mounts)
        m_vehicle->addWheel(MountPoint(mount, tuning), kDown, kAxle, tuning.suspensionRestLength,
                            tuning.wheelRadius, bullet, mount.steered);
    // Sets the springs to their rest length, so wheels placed before the first step, without a
    // Resume, show no lift.
    m_vehicle->resetSuspension();
}

// Takes the wheels' present poses as their rest poses, so it has to run before PlaceWheels has
// moved them. A rebuilt rig can get the first reading through TakeMounts instead.
std::vector<WheelMount> VehicleRig::MountsOf(const VehicleController& controller) {
    const SceneObject& vehicle = controller.Owner();
    const Transform& frame = vehicle.GetTransform();
    std::vector<WheelMount> mounts;
    for (const VehicleWheel& wheel : controller.wheels) {
        SceneObject* object = vehicle.FindChild(wheel.object);
        if (!object) {
            Log::Error("VehicleController on '{}': no wheel object '{}'", vehicle.Path(), wheel.object);
            // Later mounts move up a place, so a mount's index can differ from its index in
            // controller.wheels.
            continue;
        }
        WheelMount mount;
        mount.object = object;
        mount.rest = frame.InverseTransformPoint(object->GetTransform().Position());
        // Takes the vehicle's own rotation out, leaving the wheel's authored turn for PlaceWheels
        // to build on.
        mount.rotation = glm::inverse(frame.Rotation()) * object->GetTransform().Rotation();
        mount.steered = wheel.steered;
        mount.driven = wheel.driven;
        mount.handbrake = wheel.handbrake;
        mounts.push_back(mount);
    }
    return mounts;
}

std::vector<WheelState> VehicleRig::WheelStates() const {
    std::vector<WheelState> states;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        const btWheelInfo& wheel = m_vehicle->getWheelInfo(i);
        states.push_back({static_cast<float>(wheel.m_raycastInfo.m_suspensionLength),
                          static_cast<float>(wheel.m_rotation), static_cast<float>(wheel.m_deltaRotation)});
    }
    return states;
}

void VehicleRig::Resume(const std::vector<WheelState>& states) {
    // States are matched by index, so both rigs need their mounts in the same order.
    const int count = std::min(m_vehicle->getNumWheels(), static_cast<int>(states.size()));
    for (int i = 0; i < count; ++i) {
        btWheelInfo& wheel = m_vehicle->getWheelInfo(i);
        wheel.m_raycastInfo.m_suspensionLength = states[i].suspensionLength;
        wheel.m_rotation = states[i].rotation;
        // Bullet keeps turning a wheel that is off the ground by this amount, so without it an
        // airborne wheel would stop at the rebuild.
        wheel.m_deltaRotation = states[i].spin;
    }
}

bool VehicleRig::Drives(const BodyProxy& chassis) const {
    // The proxy alone is not enough: once it holds another rigid body, this rig's vehicle still
    // points at the earlier one.
    return &chassis == m_chassisProxy && chassis.rigid.get() == m_chassis;
}

void VehicleRig::Step(const VehicleController& tuning, float drive, float brake, float handbrake, float steer,
                      float dt) {
    const auto count = [&](bool WheelMount::*role) {
        return static_cast<float>(
            std::count_if(m_mounts.begin(), m_mounts.end(), [&](const auto& m) { return m.*role; }));
    };
    // The floor of 1 keeps both divisors above zero when no mount has the role.
    const float driven = std::max(count(&WheelMount::driven), 1.0f);
    const float handbraked = std::max(count(&WheelMount::handbrake), 1.0f);
    // Needs no floor, as it divides only inside the loop, which does not run without mounts. A
    // brake of 8000 N over 4 wheels with dt 0.02 is an impulse of 40 per wheel, and handbrake
    // wheels add their own share.
    const float all = static_cast<float>(m_mounts.size());
    for (std::size_t i = 0; i < m_mounts.size(); ++i) {
        const WheelMount& mount = m_mounts[i];
        btWheelInfo& wheel = m_vehicle->getWheelInfo(static_cast<int>(i));
        // Tuning fields may change while driving (the console, a settings screen).
        wheel.m_chassisConnectionPointCS = MountPoint(mount, tuning);
        wheel.m_suspensionRestLength1 = tuning.suspensionRestLength;
        // Bullet wants centimetres here: a travel of 0.2 becomes 20.
        wheel.m_maxSuspensionTravelCm = tuning.suspensionTravel * 100;
        wheel.m_wheelsRadius = tuning.wheelRadius;
        wheel.m_suspensionStiffness = tuning.suspensionStiffness;
        wheel.m_wheelsDampingCompression = tuning.suspensionCompression;
        wheel.m_wheelsDampingRelaxation = tuning.suspensionRelaxation;
        wheel.m_frictionSlip = tuning.tyreGrip;
        wheel.m_rollInfluence = tuning.rollInfluence;
        // With two driven wheels, a drive of 6000 N puts 3000 N on each.
        wheel.m_engineForce = mount.driven ? drive / driven : 0;
        // Bullet's brake is the most impulse a wheel may take out in one step.
        wheel.m_brake = (brake / all + (mount.handbrake ? handbrake / handbraked : 0)) * dt;
        wheel.m_steering = mount.steered ? steer : 0;
    }
    // Has to follow the loop, because the box is worked out from the mount points, rest lengths
    // and radii just written, and to precede updateVehicle, which casts the rays.
    GatherRoad();
    m_vehicle->updateVehicle(dt);
    m_raycaster.Forget();
}

void VehicleRig::GatherRoad() {
    // Without a wheel the box below would stay inside out.
    if (m_mounts.empty())
        return;
    // Each wheel's ray as Bullet's vehicle casts it: from the mount down its rest length and radius.
    const btTransform& chassis = m_chassis->getCenterOfMassTransform();
    // Starts inside out, so the first ray end sets both corners.
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        const btWheelInfo& wheel = m_vehicle->getWheelInfo(i);
        const btVector3 from = chassis(wheel.m_chassisConnectionPointCS);
        // With a mount at 0.8, rest length 0.3 and radius 0.5 on a level chassis at height 0, the
        // ray ends at 0, one radius below the unloaded wheel's centre.
        const btVector3 to = from + chassis.getBasis() * wheel.m_wheelDirectionCS *
                                        (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
        for (const btVector3& end : {from, to}) {
            low.setMin(end);
            high.setMax(end);
        }
    }
    const btVector3 slack(kRaySlack, kRaySlack, kRaySlack);
    m_raycaster.Gather(low - slack, high + slack);
}

// Counts the contacts found by the last Step; it casts no rays itself.
int VehicleRig::WheelsOnGround() const {
    int count = 0;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i)
        if (m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact)
            ++count;
    return count;
}

float VehicleRig::GroundedShare() const {
    return m_mounts.empty() ? 0 : static_cast<float>(WheelsOnGround()) / static_cast<float>(m_mounts.size());
}

void VehicleRig::PlaceWheels(const SceneObject& vehicle, const VehicleController& tuning) const {
    const Transform& frame = vehicle.GetTransform();
    for (std::size_t i = 0; i < m_mounts.size(); ++i) {
        SceneObject* object = m_mounts[i].object.Get();
        if (!object)
            continue;
        const btWheelInfo& wheel = m_vehicle->getWheelInfo(static_cast<int>(i));
        // A compressed spring raises the wheel: rest length 0.3 and current length 0.2 lift it 0.1
        // above its rest place.
        const float lift = tuning.suspensionRestLength - wheel.m_raycastInfo.m_suspensionLength;
        const Vector3 center = m_mounts[i].rest + Vector3(0, lift, 0);
        // Applied from right to left: the authored rotation, then the roll about X, then the
        // steering about Y. Steering comes last so that a steered wheel rolls about its turned
        // axle.
        const Quaternion turn = glm::angleAxis(wheel.m_steering, Vector3(0, 1, 0)) *
                                glm::angleAxis(wheel.m_rotation, Vector3(1, 0, 0)) * m_mounts[i].rotation;
        Transform& placed = object->GetTransform();
        // A wheel right below the vehicle (as authored) takes its place in the vehicle's space as it is.
        if (object->Parent() == &vehicle) {
            placed.SetLocalPosition(center);
            placed.SetLocalRotation(turn);
        } else {
            // With another parent, local values would be relative to that parent, so the pose goes
            // through world space.
            placed.SetPosition(frame.TransformPoint(center));
            placed.SetRotation(frame.Rotation() * turn);
        }
    }
}

} // namespace bg::detail
