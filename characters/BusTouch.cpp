/*
 * Classifies trigger contacts: the collider is first resolved to a solid body's object, whose tag
 * then decides whether it is the bus.
 */
#include "characters/BusTouch.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

bg::SceneObject* TouchingBody(const bg::Collider& other) {
    if (other.isTrigger)
        return nullptr;
    // A collider on a child object thus reports the body's object, which is where the tag is
    // looked up.
    if (const bg::RigidBody* body = other.AttachedBody())
        return &body->Owner();
    return &other.Owner();
}

bool IsBus(const bg::Collider& other) {
    const bg::SceneObject* body = TouchingBody(other);
    return body && body->CompareTag("Player");
}

bool EndedBySwitchOff(const bg::Component& self, const bg::Collider& other) {
    return !other.Enabled() || !other.Owner().ActiveInHierarchy() || !self.Owner().ActiveInHierarchy();
}
