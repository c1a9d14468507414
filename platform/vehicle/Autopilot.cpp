/*
 * Follows a list of points by writing pad axes, without setting anything on the vehicle itself.
 * Each frame it refreshes the cached points, moves `m_next` past those already reached, picks a
 * target further along, and turns the target's direction and the speed error into steering,
 * throttle and brake. Steering and speed both start from `m_next`, so `Advance` has to run before
 * them. When there is nothing to drive, the axes are set back to zero.
 */
#include "platform/vehicle/Autopilot.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace bg {
namespace {

// Applied to the squared distance: a slowDistance of 35 gives a limit of 1237.25 instead of 1225,
// about 35.2 m.
constexpr float kNearMargin = 1.01f;

float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

// Angle in radians between two flat directions.
float TurnAngle(const Vector3& a, const Vector3& b) {
    const Vector2 u = glm::normalize(Vector2(a.x, a.z));
    const Vector2 v = glm::normalize(Vector2(b.x, b.z));
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    return std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f));
}

} // namespace

void Autopilot::Describe(ClassBuilder<Autopilot>& c) {
    c.Field("route", &Autopilot::route)
        .Field("routes", &Autopilot::routes)
        .Field("slowForTags", &Autopilot::slowForTags)
        .Field("cruiseKmh", &Autopilot::cruiseKmh)
        .Field("cornerKmh", &Autopilot::cornerKmh)
        .Field("approachKmh", &Autopilot::approachKmh)
        .Field("lookAhead", &Autopilot::lookAhead)
        .Field("reachRadius", &Autopilot::reachRadius)
        .Field("slowDistance", &Autopilot::slowDistance)
        .Field("loop", &Autopilot::loop)
        .Operation("Restart", &Autopilot::Restart);
}

const SceneObject* Autopilot::CurrentRoute() const {
    // A set `route` wins even while it is inactive; only the candidates in `routes` are checked
    // for that.
    if (route)
        return route.Get();
    for (const Ref<SceneObject>& candidate : routes)
        if (candidate && candidate->ActiveInHierarchy())
            return candidate.Get();
    return nullptr;
}

bool Autopilot::PointsUnchanged(const SceneObject* route) const {
    // The same objects under the same route, none of them moved.
    if (m_pointsRoute.Get() != route || m_pointsStructure != SceneObject::StructureVersion() ||
        (route ? route->ChildCount() : 0) != m_pointVersions.size())
        return false;
    // The child count was compared above, so each stored version has a child at its index.
    for (std::size_t i = 0; i < m_pointVersions.size(); ++i)
        if (route->Child(i).GetTransform().Version() != m_pointVersions[i])
            return false;
    return true;
}

void Autopilot::ReadPoints() {
    const SceneObject* r = CurrentRoute();
    if (PointsUnchanged(r))
        return;
    m_points.clear();
    m_pointVersions.clear();
    // Recorded for a null route too, so that the next frame without one returns early.
    m_pointsRoute = r;
    m_pointsStructure = SceneObject::StructureVersion();
    if (!r)
        return;
    for (std::size_t i = 0; i < r->ChildCount(); ++i) {
        const Transform& point = r->Child(i).GetTransform();
        m_points.push_back(point.Position());
        m_pointVersions.push_back(point.Version());
    }
}

void Autopilot::ListSlowObjects() {
    m_slowObjects.clear();
    if (slowForTags.empty())
        return;
    Engine::Get().ActiveScene().Visit([&](SceneObject& o) {
        if (std::any_of(slowForTags.begin(), slowForTags.end(),
                        [&](const std::string& t) { return o.CompareTag(t); }))
            m_slowObjects.emplace_back(&o);
        return true;
    });
}

void Autopilot::Restart() {
    // Only a request: `Advance` does the search on the next frame that drives, when points and
    // position are known. Until then `Finished` still answers from the old `m_next`.
    m_restart = true;
}

bool Autopilot::Finished() const {
    const SceneObject* r = CurrentRoute();
    // Without a route the count is 0, so a drive that does not loop reads as finished.
    return !loop && m_next >= static_cast<int>(r ? r->ChildCount() : 0);
}

void Autopilot::OnEnabled() {
    m_restart = true;
    ListSlowObjects();
}

void Autopilot::OnDisabled() {
    m_slowObjects.clear();
    Release();
}

void Autopilot::Release() {
    Input::SetAxis(PadAxis::LeftX, 0);
    Input::SetAxis(PadAxis::RightTrigger, 0);
    Input::SetAxis(PadAxis::LeftTrigger, 0);
}

void Autopilot::Advance(const Vector3& position) {
    const std::vector<Vector3>& points = m_points;
    const int n = static_cast<int>(points.size());
    if (m_restart) {
        m_restart = false;
        m_next = 0;
        // The strict comparison keeps the earliest of equally near points.
        for (int i = 1; i < n; ++i)
            if (FlatDistance(points[i], position) < FlatDistance(points[m_next], position))
                m_next = i;
    }
    // A point is done once reached, or once the one after it is nearer (it was cut past).
    while (m_next < n || (loop && n > 0)) {
        // While looping, the only way out is the break after this wrap, so `m_next` ends up within
        // 0..n-1.
        if (loop)
            m_next %= n;
        const int after = loop ? (m_next + 1) % n : m_next + 1;
        const float here = FlatDistance(points[m_next], position);
        // The second test keeps a vehicle far from the route from skipping points: it must be
        // closer to this point than the next point is. With points at (0, 0) and (0, 20), a
        // vehicle at (8, 12) is 14.4 from the first and 11.3 from the second, so the first is
        // passed although outside a reachRadius of 7.
        const bool passed = after < n && FlatDistance(points[after], position) < here &&
                            FlatDistance(points[after], points[m_next]) > here;
        if (here > reachRadius && !passed)
            break;
        ++m_next;
        // `m_next` equal to the point count is the state that `Finished` looks for.
        if (!loop && m_next >= n)
            break;
    }
}

Vector3 Autopilot::SteerTarget(const Vector3& position) const {
    const std::vector<Vector3>& points = m_points;
    // Walk along the route from the next point until `lookAhead` metres from the vehicle.
    const int n = static_cast<int>(points.size());
    // Needs at least one point; `OnFrame` returns earlier when there are none.
    Vector3 target = points[std::min(m_next, n - 1)];
    // The result is a route point, not a spot between two: with lookAhead 11 and points 5, 9 and
    // 16 m away it is the one at 16. The step count ends the walk on a looping route that lies
    // wholly within lookAhead.
    for (int i = m_next, steps = 0; steps < n && FlatDistance(target, position) < lookAhead; ++steps) {
        const int j = loop ? (i + 1) % n : i + 1;
        if (j >= n)
            break;
        target = points[j];
        i = j;
    }
    return target;
}

float Autopilot::TargetKmh(const Vector3& position, const Vector3& forward) const {
    const std::vector<Vector3>& points = m_points;
    const int n = static_cast<int>(points.size());
    // Corners and slow objects can only lower this, so the slowest demand wins.
    float kmh = cruiseKmh;
    // Sharp turns within the next three segments.
    for (int k = 0; k < 3; ++k) {
        const int a = loop ? (m_next + k) % n : m_next + k;
        const int b = loop ? (a + 1) % n : a + 1;
        const int c = loop ? (b + 1) % n : b + 1;
        if (c >= n)
            break;
        const float turn = TurnAngle(points[b] - points[a], points[c] - points[b]);
        const float distance = FlatDistance(points[b], position);
        // Blends from cruise speed at 0.5 rad to corner speed at 1.2 rad: with 38 and 16 km/h, a
        // turn of 0.85 rad is halfway and gives 27.
        if (turn > 0.5f && distance < 40)
            kmh = std::min(kmh, glm::mix(cruiseKmh, cornerKmh, std::clamp((turn - 0.5f) / 0.7f, 0.0f, 1.0f)));
    }
    for (const Ref<SceneObject>& ref : m_slowObjects) {
        const SceneObject* o = ref.Get();
        if (!o || !o->ActiveInHierarchy())
            continue;
        const Vector3 to = o->GetTransform().Position() - position;
        const Vector2 flat(to.x, to.z);
        // Most are far off: the root is taken only near the edge (with a margin for its rounding).
        if (glm::dot(flat, flat) > slowDistance * slowDistance * kNearMargin)
            continue;
        const float d = glm::length(flat);
        // The dot product leaves out objects beside or behind the vehicle. Speed falls with
        // distance: at 17.5 m of 35, speeds 9 and 38 give 23.5 km/h.
        if (d < slowDistance && glm::dot(flat, Vector2(forward.x, forward.z)) > 0)
            kmh = std::min(kmh, glm::mix(approachKmh, cruiseKmh, d / slowDistance));
    }
    return kmh;
}

void Autopilot::OnFrame() {
    VehicleController* v = m_vehicle.Of(Owner());
    const RigidBody* body = v ? v->Body() : nullptr;
    ReadPoints();
    if (!v || m_points.empty() || (body && body->isKinematic)) {
        Release();
        return;
    }
    const Transform& t = v->Owner().GetTransform();
    const Vector3 position = t.Position();
    Advance(position);
    if (Finished()) {
        // `Release` zeroes the left trigger as well, so it has to come before the line that sets
        // it.
        Release();
        Input::SetAxis(PadAxis::LeftTrigger, 1);
        return;
    }
    const Vector3 local = t.InverseTransformPoint(SteerTarget(position));
    // The floor on z treats a target behind as barely ahead, so the angle stays within 90 degrees
    // either way and keeps the target's side. A target at x 2, z 10 gives 0.197 rad; with
    // maxSteerAngle 30 that is a steering of about 0.49.
    const float angle = std::atan2(local.x, std::max(local.z, 0.1f));
    const float steering = std::clamp(angle / glm::radians(v->maxSteerAngle) * 1.3f, -1.0f, 1.0f);

    const float error = TargetKmh(position, t.Forward()) - v->SpeedKmh();
    Input::SetAxis(PadAxis::LeftX, steering);
    // The two triggers use opposite signs of the error, so they are not pressed together: 5 km/h
    // too slow gives 0.6 throttle, 5 too fast gives 0.4 brake.
    Input::SetAxis(PadAxis::RightTrigger, std::clamp(error * 0.12f, 0.0f, 1.0f));
    Input::SetAxis(PadAxis::LeftTrigger, std::clamp(-error * 0.08f, 0.0f, 1.0f));
}

} // namespace bg
