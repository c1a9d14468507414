#pragma once

#include "platform/core/Math.h"

namespace bg {

class Collider;
class RigidBody;

/// The nearest collider along a ray. The pointers stay valid until the end of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The body the collider belongs to, or null for a static collider.
    RigidBody* body = nullptr;
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
};

/// Which colliders a ray may hit.
struct RaycastFilter {
    bool hitTriggers = false;
    /// Skips this body's colliders and the triggers it carries (the camera's own bus, say).
    const RigidBody* ignore = nullptr;
};

} // namespace bg
