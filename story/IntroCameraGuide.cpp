/*
 * Places the intro camera on the first child's pose at activation, then watches it each frame.
 * While the agent is live and has no path, ShotHere looks for the child it stands at, and the
 * agent is turned towards that child's forward direction.
 */
#include "story/IntroCameraGuide.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace {

constexpr float kAtShot = 1; // metres: the camera stops on its shot's point

} // namespace

void IntroCameraGuide::OnFirstActive() {
    if (Owner().ChildCount() == 0)
        return;
    const bg::Transform& first = Owner().Child(0).GetTransform();
    camera->GetTransform().SetPositionAndRotation(first.Position(), first.Rotation());
}

void IntroCameraGuide::OnFrame() {
    bg::NavAgent* agent = camera.Get();
    if (!agent || !agent->IsLive() || agent->HasPath())
        return;
    if (const bg::SceneObject* shot = ShotHere(*agent))
        agent->TurnTowards(shot->GetTransform().Forward());
}

const bg::SceneObject* IntroCameraGuide::ShotHere(const bg::NavAgent& agent) const {
    const bg::Vector3 at = agent.GetTransform().Position();
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        const bg::SceneObject& shot = Owner().Child(i);
        const bg::Vector3 p = shot.GetTransform().Position();
        // Distance is measured on the ground plane, so a camera above or below its shot still
        // matches; the first child within range wins.
        if (glm::length(bg::Vector2(p.x - at.x, p.z - at.z)) < kAtShot)
            return &shot;
    }
    return nullptr;
}

void IntroCameraGuide::Describe(bg::ClassBuilder<IntroCameraGuide>& c) {
    c.Field("camera", &IntroCameraGuide::camera);
}
