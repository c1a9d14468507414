/*
 * Each frame the figure steps straight toward the current point of its path, turns partly to face
 * it, and moves on to the next index once the point is within reach. The hit box reports the bus
 * through OnRunOver, which hands over to a timed sequence. Disabling the behaviour there ends the
 * walk, while the sequence goes on to deactivate the object.
 */
#include "characters/MovePathScript.h"

#include "characters/Steering.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {

constexpr float kDeathSeconds = 5;

} // namespace

void MovePathScript::OnFrame() {
    const auto& points = PathFollow->path_objs;
    if (points.empty())
        return;
    // An index set out of range in the scene starts the loop over rather than reading past the list.
    if (currentWayPointID < 0 || currentWayPointID >= static_cast<int>(points.size()))
        currentWayPointID = 0;

    bg::Transform& self = GetTransform();
    const bg::Vector3 point = points[currentWayPointID]->GetTransform().Position();
    const bg::Vector3 start = self.Position();
    const float dt = bg::Time::DeltaTime();

    self.SetPosition(MoveTowards(start, point, speed * dt));
    // At rotationSpeed 5 and a 0.02 s frame the blend is 0.1, a tenth of the remaining turn; the
    // clamp keeps a long frame from turning past the point.
    if (const auto look = LookRotation(point - self.Position(), bg::Vector3(0, 1, 0)))
        self.SetRotation(glm::slerp(self.Rotation(), *look, std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));
    // Judged on where the frame began, so a reached point still gets this frame's step.
    if (glm::distance(start, point) <= m_reachDisance)
        ++currentWayPointID;
    // With 4 points, reaching index 3 makes the index 4, which wraps to 0 and closes the loop.
    if (currentWayPointID >= static_cast<int>(points.size()))
        currentWayPointID = 0;
}

void MovePathScript::OnRunOver() {
    StartSequence("Hit", Hit());
}

bg::Sequence MovePathScript::Hit() {
    co_await bg::NextFrame();
    if (auto* animator = Owner().GetComponent<bg::Animator>())
        animator->Play("Death");
    // Comes before the wait, so the figure stays where it was hit while the animation plays.
    SetEnabled(false);
    co_await bg::WaitSeconds(kDeathSeconds);
    Owner().SetActive(false);
}

void MovePathScript::Describe(bg::ClassBuilder<MovePathScript>& c) {
    c.Field("PathFollow", &MovePathScript::PathFollow)
        .Field("currentWayPointID", &MovePathScript::currentWayPointID)
        .Field("speed", &MovePathScript::speed)
        .Field("reachDisance", &MovePathScript::m_reachDisance)
        .Field("rotationSpeed", &MovePathScript::rotationSpeed);
}
