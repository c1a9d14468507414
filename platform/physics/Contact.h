#pragma once

#include "platform/core/Math.h"

namespace bg {

class Collider;

/// A solid contact that began, as seen from one of the two objects (passed to OnContact).
struct Contact {
    /// The collider touched; valid during the call.
    Collider* other = nullptr;
    /// World point between the two surfaces.
    Vector3 point{0};
    /// World normal pointing from `other` toward this object.
    Vector3 normal{0};
    /// This object's velocity minus the other's at the point, just before the impact.
    Vector3 relativeVelocity{0};
    float relativeSpeed = 0;
};

} // namespace bg
