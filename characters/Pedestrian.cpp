#include "characters/Pedestrian.h"

#include "characters/PedestrianSystemManager.h"
#include "characters/Steering.h"
#include "characters/Waypoint.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace {

constexpr int kWalkState = 1;
constexpr int kRunState = 2;

} // namespace

void Pedestrian::OnFirstActive() {
    if (auto* animator = Owner().GetComponent<bg::Animator>())
        animator->SetInteger("MoveState", IsRunning() ? kRunState : kWalkState);
}

void Pedestrian::OnFrame() {
    bg::Transform& self = GetTransform();
    const float dt = bg::Time::DeltaTime();
    self.Translate(self.Forward() * ((IsRunning() ? runSpeed : walkSpeed) * dt));
    if (!target)
        return;
    const auto look = LookRotation(target->GetTransform().Position() - self.Position(), self.Up());
    if (!look)
        return;
    // Only the turn about the vertical: the look's pitch and roll parts are dropped.
    const bg::Quaternion yaw(look->w, 0, look->y, 0);
    if (std::abs(yaw.w) + std::abs(yaw.y) < 1e-6f)
        return;
    self.SetRotation(BlendRotation(self.Rotation(), yaw, rotationSpeed * dt));
}

void Pedestrian::OnTriggerEnter(bg::Collider& other) {
    if (!other.Owner().CompareTag("Waypoint") || target != &other.Owner())
        return;
    if (const auto* waypoint = other.Owner().GetComponent<Waypoint>())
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
