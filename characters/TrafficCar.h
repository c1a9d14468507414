#pragma once

#include "characters/EditorPath.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

namespace bg {
class PhysicsSystem;
class RigidBody;
} // namespace bg

/// Drives a traffic car round its lane (an EditorPath) on a kinematic body, slowing to a stop while
/// another body (the bus, a car) stands within `lookAhead` in front of it, and moving off again once
/// the way is clear. Static scenery never stops it.
class TrafficCar : public bg::Behaviour {
public:
    bg::Ref<EditorPath> lane;
    int currentPoint = 0;      ///< index in the lane's path_objs of the point driven to
    float speed = 8;           ///< cruising speed, units per second
    float acceleration = 6;    ///< speed gained or lost per second
    float turnRate = 4;        ///< each step the car turns by this × step time of its remaining turn
    float reachDistance = 2;   ///< a point counts as passed within this distance
    float lookAhead = 12;      ///< how far ahead of its origin the car looks for bodies
    float sensorHeight = 0.7f; ///< height of the look-ahead ray above the car's origin

    /// The speed driven at now.
    float CurrentSpeed() const { return m_currentSpeed; }

    static void Describe(bg::ClassBuilder<TrafficCar>& c);

protected:
    void OnEnabled() override;
    void OnPhysicsStep() override;

private:
    bool BodyAhead() const;

    bg::PhysicsSystem* m_physics = nullptr;
    bg::ComponentCache<bg::RigidBody> m_body;
    float m_currentSpeed = 0;
};
