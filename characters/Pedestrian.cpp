#include "characters/Pedestrian.h"

#include "characters/HitBox.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/Steering.h"
#include "characters/Waypoint.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWalkState = 1;
constexpr int kRunState = 2;
// How near a pedestrian's path passes its target waypoint when it reaches it: about where its body
// would meet a post standing at the waypoint.
constexpr float kReach = 0.5f;

/// Distance from `point` to the segment from `a` to `b`.
float DistanceToSegment(const bg::Vector3& point, const bg::Vector3& a, const bg::Vector3& b) {
    const bg::Vector3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0 ? std::clamp(glm::dot(point - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(point, a + ab * t);
}

std::vector<Pedestrian*>& LivePedestrians() {
    static std::vector<Pedestrian*> live;
    return live;
}

} // namespace

std::span<Pedestrian* const> Pedestrian::Live() {
    return LivePedestrians();
}

HitBox* Pedestrian::Body() {
    return m_body.Of(Owner());
}

void Pedestrian::OnEnabled() {
    LivePedestrians().push_back(this);
}

void Pedestrian::OnDisabled() {
    std::erase(LivePedestrians(), this);
}

void Pedestrian::OnFirstActive() {
    if (auto* animator = Owner().GetComponent<bg::Animator>())
        animator->SetInteger("MoveState", IsRunning() ? kRunState : kWalkState);
}

void Pedestrian::OnFrame() {
    bg::Transform& self = GetTransform();
    const float dt = bg::Time::DeltaTime();
    // Read once: each read of a placement or a handle costs a lookup, and walkers are many.
    const bg::Vector3 from = self.Position();
    const bg::Quaternion turn = self.Rotation();
    self.SetPosition(from + turn * bg::Vector3(0, 0, 1) * ((IsRunning() ? runSpeed : walkSpeed) * dt));
    const bg::SceneObject* goal = target.Get();
    if (!goal)
        return;
    const bg::Vector3 at = self.Position();
    bg::Vector3 goalAt = goal->GetTransform().Position();
    // The whole step counts, so that a fast walker cannot stride over its waypoint.
    if (DistanceToSegment(goalAt, from, at) <= kReach) {
        TakeNextTarget();
        if (!(goal = target.Get()))
            return;
        goalAt = goal->GetTransform().Position();
    }
    const auto look = LookRotation(goalAt - at, turn * bg::Vector3(0, 1, 0));
    if (!look)
        return;
    // Only the turn about the vertical: the look's pitch and roll parts are dropped.
    const bg::Quaternion yaw(look->w, 0, look->y, 0);
    if (std::abs(yaw.w) + std::abs(yaw.y) < 1e-6f)
        return;
    self.SetRotation(BlendRotation(turn, yaw, rotationSpeed * dt));
}

void Pedestrian::TakeNextTarget() {
    if (!target->CompareTag("Waypoint"))
        return;
    if (const auto* waypoint = target->GetComponent<Waypoint>())
        target = waypoint->GetNextWaypoint();
}

void Pedestrian::DestroyPedestrian(const bg::Ref<PedestrianSystemManager>& manager) {
    if (m_isDestroyed)
        return;
    m_isDestroyed = true;
    if (PedestrianSystemManager* m = manager.Get())
        --m->curPedestiansSpawned;
    bg::Destroy(Owner());
}

void Pedestrian::Describe(bg::ClassBuilder<Pedestrian>& c) {
    c.Field("movementType", &Pedestrian::movementType)
        .Field("target", &Pedestrian::target)
        .Field("walkSpeed", &Pedestrian::walkSpeed)
        .Field("runSpeed", &Pedestrian::runSpeed)
        .Field("rotationSpeed", &Pedestrian::rotationSpeed)
        // Shown to dumps and the console.
        .Field("isDestroyed", &Pedestrian::m_isDestroyed);
}
