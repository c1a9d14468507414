/*
 * Moves an object in a straight line over the surface it stands on, one step per frame. Setting a
 * destination stores a point on that surface and raises the path flag; each frame then measures
 * the flat distance left, turns, steps, and lowers the flag on arrival.
 */
#include "platform/timeline/NavAgent.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/timeline/NavSurface.h"

#include <algorithm>
#include <cmath>

namespace bg {

bool NavAgent::SetDestination(const Vector3& target) {
    const NavSurface* surface = NavSurface::Under(GetTransform().Position());
    if (!surface)
        return false;
    m_destination = surface->ClosestPoint(target);
    m_hasPath = true;
    return true;
}

bool NavAgent::IsOnNavMesh() const {
    return NavSurface::Under(GetTransform().Position()) != nullptr;
}

void NavAgent::OnFrame() {
    if (!m_hasPath || !IsOnNavMesh())
        return;
    Transform& t = GetTransform();
    const Vector3 position = t.Position();
    const Vector3 flat(m_destination.x - position.x, 0, m_destination.z - position.z);
    // Measured to the stopping distance, not to the point itself: 5 m away with a stoppingDistance
    // of 2 leaves 3.
    const float remaining = glm::length(flat) - stoppingDistance;
    // With a stoppingDistance of 0 or more, this return also keeps the division below from meeting
    // a zero length.
    if (remaining <= 0) {
        m_hasPath = false;
        return;
    }
    const float dt = Time::DeltaTime();
    const Vector3 direction = flat / glm::length(flat);
    TurnTowards(direction);
    // Capped at what is left, so a long frame lands on the stopping point instead of passing it.
    const float step = std::min(speed * dt, remaining);
    t.SetPosition(position + direction * step);
    if (step >= remaining)
        m_hasPath = false;
}

void NavAgent::TurnTowards(const Vector3& direction) {
    const float dt = Time::DeltaTime();
    const Vector3 forward = GetTransform().Forward();
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    const float wanted = glm::degrees(std::atan2(direction.x, direction.z));
    // Brings the turn into -180..180 so the agent goes the short way round: from yaw 170 to -170
    // the difference of -340 becomes 20.
    const float turn = std::remainder(wanted - yaw, 360.0f);
    const float limit = angularSpeed * dt;
    GetTransform().SetRotation(EulerDegrees(Vector3(0, yaw + std::clamp(turn, -limit, limit), 0)));
}

void NavAgent::Describe(ClassBuilder<NavAgent>& c) {
    c.Field("speed", &NavAgent::speed)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance);
}

} // namespace bg
