#include "characters/TrafficCar.h"

#include "characters/Steering.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

void TrafficCar::OnEnabled() {
    // Systems live as long as the engine, longer than any behaviour: looked up once, not each step.
    m_physics = bg::PhysicsSystem::Current();
}

void TrafficCar::OnPhysicsStep() {
    const auto& points = lane->path_objs;
    if (points.empty())
        return;
    if (currentPoint < 0 || currentPoint >= static_cast<int>(points.size()))
        currentPoint = 0;

    const float dt = bg::Time::DeltaTime();
    const float wanted = BodyAhead() ? 0 : speed;
    m_currentSpeed += std::clamp(wanted - m_currentSpeed, -acceleration * dt, acceleration * dt);

    bg::Transform& self = GetTransform();
    const bg::Vector3 point = points[currentPoint]->GetTransform().Position();
    const bg::Vector3 start = self.Position();
    // Read before the move, while the world placement is still fresh.
    const bg::Quaternion heading = self.Rotation();
    self.SetPosition(MoveTowards(start, point, m_currentSpeed * dt));
    // Cars turn about the vertical only, whatever the road's slope to the next point.
    const bg::Vector3 ahead(point.x - start.x, 0, point.z - start.z);
    if (const auto look = LookRotation(ahead, bg::Vector3(0, 1, 0)))
        self.SetRotation(glm::slerp(heading, *look, std::clamp(turnRate * dt, 0.0f, 1.0f)));
    if (glm::distance(start, point) <= reachDistance)
        currentPoint = (currentPoint + 1) % static_cast<int>(points.size());
}

bool TrafficCar::BodyAhead() const {
    bg::PhysicsSystem* physics = m_physics;
    if (!physics)
        return false;
    const bg::Transform& self = GetTransform();
    bg::RaycastFilter filter;
    filter.ignore = m_body.Of(Owner());
    const bg::Vector3 origin = self.Position() + self.Up() * sensorHeight;
    // Bodies are few and scenery many: the whole world's ray, which tells whether scenery stands in
    // front of the body, is cast only when a body lies on the way at all.
    if (!physics->RaycastBodies(origin, self.Forward(), lookAhead, filter))
        return false;
    const auto hit = physics->Raycast(origin, self.Forward(), lookAhead, filter);
    return hit && hit->body;
}

void TrafficCar::Describe(bg::ClassBuilder<TrafficCar>& c) {
    c.Field("lane", &TrafficCar::lane)
        .Field("currentPoint", &TrafficCar::currentPoint)
        .Field("speed", &TrafficCar::speed)
        .Field("acceleration", &TrafficCar::acceleration)
        .Field("turnRate", &TrafficCar::turnRate)
        .Field("reachDistance", &TrafficCar::reachDistance)
        .Field("lookAhead", &TrafficCar::lookAhead)
        .Field("sensorHeight", &TrafficCar::sensorHeight)
        // Shown to dumps and the console.
        .Field("currentSpeed", &TrafficCar::m_currentSpeed);
}
