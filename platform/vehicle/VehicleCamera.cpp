/*
 * Places a camera rig behind, far behind or inside a live vehicle. Each late frame it picks the
 * vehicle, then either fixes the rig to the driver's seat or eases an eye point towards an offset
 * behind the vehicle's heading, and shortens the line from vehicle to eye where static geometry
 * blocks it. The eased eye and the shortened distance carry over between frames; SetView raises a
 * flag that makes the next late frame skip the easing.
 */
#include "platform/vehicle/VehicleCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"

#include <array>
#include <cmath>
#include <vector>

namespace bg {
namespace {

VehicleController* FirstLiveVehicle() {
    VehicleController* found = nullptr;
    Engine::Get().ActiveScene().Visit([&](SceneObject& o) {
        if (auto* v = o.GetComponent<VehicleController>(); v && v->IsLive())
            found = v;
        return found == nullptr;
    });
    return found;
}

} // namespace

void VehicleCamera::Describe(ClassBuilder<VehicleCamera>& c) {
    c.Field("target", &VehicleCamera::target)
        .Field("view", &VehicleCamera::view)
        .Field("Interior", &VehicleCamera::Interior)
        .Field("followSharpness", &VehicleCamera::followSharpness)
        .Field("chaseOffset", &VehicleCamera::chaseOffset)
        .Field("farChaseOffset", &VehicleCamera::farChaseOffset)
        .Field("driverOffset", &VehicleCamera::driverOffset)
        .Field("lookHeight", &VehicleCamera::lookHeight)
        .Field("eyeRadius", &VehicleCamera::eyeRadius)
        .Field("pullInSharpness", &VehicleCamera::pullInSharpness)
        .Field("pullOutSharpness", &VehicleCamera::pullOutSharpness)
        .Field("nearestEye", &VehicleCamera::nearestEye)
        .Operation("ChangeView", &VehicleCamera::ChangeView);
}

// A live target wins; otherwise the vehicle found last is kept while it stays live. A failed
// search stores null, so the next call searches the scene again.
VehicleController* VehicleCamera::Followed() const {
    if (VehicleController* v = target.Get(); v && v->IsLive())
        return v;
    if (VehicleController* v = m_found.Get(); v && v->IsLive())
        return v;
    m_found = FirstLiveVehicle();
    return m_found.Get();
}

Camera* VehicleCamera::DrivingCamera() const {
    const SceneObject& rig = Owner();
    if (rig.ChildCount() == 0 || rig.Child(0).ChildCount() == 0)
        return nullptr;
    return rig.Child(0).Child(0).GetComponent<Camera>();
}

void VehicleCamera::SetDrivingCameraEnabled(bool enabled) {
    if (Camera* camera = DrivingCamera())
        camera->SetEnabled(enabled);
}

void VehicleCamera::ChangeView() {
    // The 3 is the number of CameraView values: Driver (2) wraps to Chase (0).
    SetView(static_cast<CameraView>((static_cast<int>(view) + 1) % 3));
}

void VehicleCamera::SetView(CameraView newView) {
    view = newView;
    m_snapNext = true;
    ApplyInterior();
}

void VehicleCamera::ApplyInterior() {
    Interior = view == CameraView::Driver;
    if (VehicleController* v = Followed())
        if (SceneObject* hood = v->hoodOverlay.Get())
            hood->SetActive(Interior);
}

void VehicleCamera::OnFirstActive() {
    ApplyInterior();
}

void VehicleCamera::OnFrame() {
    if (Input::GetKeyDown(Key::C) || Input::GetKeyDown(Key::PadY))
        ChangeView();
}

void VehicleCamera::OnLateFrame() {
    // After the frame's physics steps, so the rig sees where the vehicle ended up.
    Follow(Time::DeltaTime(), std::exchange(m_snapNext, false));
}

void VehicleCamera::Follow(float dt, bool snap) {
    const VehicleController* v = Followed();
    if (!v)
        return;
    const Transform& car = v->Owner().GetTransform();
    Transform& rig = Owner().GetTransform();
    const Vector3 carPosition = car.Position();
    const Quaternion carRotation = car.Rotation();
    // The driver's view is rigid and leaves m_eye and m_pulled as they were; the snap that SetView
    // requests replaces both on return to a chase view.
    if (view == CameraView::Driver) {
        rig.SetPositionAndRotation(car.TransformPoint(driverOffset), carRotation);
        return;
    }
    // Follow the heading only, so the camera does not roll and pitch with the body on bumps.
    const Vector3 forward = carRotation * Vector3(0, 0, 1);
    // Yaw is measured from +Z towards +X: a vehicle facing +X gives 90 degrees, which turns the
    // offset (0, 4.5, -13) into (-13, 4.5, 0), still behind it.
    const float yaw = std::atan2(forward.x, forward.z);
    const Quaternion heading = glm::angleAxis(yaw, Vector3(0, 1, 0));
    const Vector3 offset = view == CameraView::Chase ? chaseOffset : farChaseOffset;
    const Vector3 wanted = carPosition + heading * offset;
    // The exponential keeps the catch-up independent of frame length: at sharpness 4, a 0.02 s
    // frame covers about 7.7% of the gap, and two of them as much as one of 0.04 s.
    const float blend = snap ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
    // The eye follows on its own path; what is drawn is that path pulled in front of any wall.
    m_eye = snap ? wanted : glm::mix(m_eye, wanted, blend);
    const Vector3 pivot = carPosition + Vector3(0, lookHeight, 0);
    const Vector3 toEye = m_eye - pivot;
    const float full = glm::length(toEye);
    // nearestEye overrides a closer wall, but neither limit may push the eye beyond its own path.
    const float clear = std::max(std::min(ClearDistance(pivot, m_eye, *v), full), std::min(nearestEye, full));
    const float shown = m_pulled < 0 ? full : m_pulled;
    // With full 13.2, a clear distance of 5.5 and a 0.02 s frame, the pull-in rate of 18 moves the
    // shown distance to about 10.9; easing out at 2 would cover only 4% of a gap.
    const float rate = clear < shown ? pullInSharpness : pullOutSharpness;
    const float next = snap ? clear : shown + (clear - shown) * (1.0f - std::exp(-rate * dt));
    // Within a millimetre of full the pull-in ends, so later frames start from the current full
    // length instead of easing after it.
    m_pulled = next >= full - 1e-3f ? -1 : next;
    // The kept distance may exceed full when the eye has since come closer, hence the min.
    rig.SetPosition(full > 0 ? pivot + toEye * (std::min(next, full) / full) : m_eye);
    rig.LookAt(pivot);
}

float VehicleCamera::ClearDistance(const Vector3& pivot, const Vector3& eye,
                                   const VehicleController& v) const {
    PhysicsSystem* physics = PhysicsSystem::Current();
    const Vector3 toEye = eye - pivot;
    const float length = glm::length(toEye);
    // Without physics nothing blocks the view; a tiny length would make the division below
    // unstable.
    if (!physics || length < 1e-3f)
        return length;
    const Vector3 along = toEye / length;
    // A sphere of the eye's radius swept along the line, as five rays: its centre and rim.
    Vector3 side = glm::cross(along, Vector3(0, 1, 0));
    // A vertical line has no cross product with up, so any horizontal side will do.
    side = glm::length(side) < 1e-3f ? Vector3(1, 0, 0) : glm::normalize(side);
    const Vector3 up = glm::cross(side, along);
    RaycastFilter filter;
    filter.ignore = v.Body();
    std::array<Vector3, 5> origins;
    const std::array<Vector3, 5> rims = {Vector3(0), side, -side, up, -up};
    for (std::size_t i = 0; i < rims.size(); ++i)
        origins[i] = pivot + rims[i] * eyeRadius;
    float clear = length;
    for (const std::optional<RaycastHit>& hit : physics->RaycastBundle(origins, along, length, filter))
        // Moving things (traffic, pedestrians) pass; only the city's walls hold the eye back.
        if (hit && !hit->body)
            clear = std::min(clear, hit->distance - eyeRadius);
    // A wall nearer than eyeRadius would give a negative distance.
    return std::max(clear, 0.0f);
}

} // namespace bg
