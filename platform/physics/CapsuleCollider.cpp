/*
 * Gives the shape builder a capsule around center and describes its fields on top of Collider's.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Registry.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace bg {

void CapsuleCollider::BuildShape(detail::ShapeBuilder& shape) const {
    // The axis goes as a number: X is 0, Y is 1, Z is 2.
    shape.AddCapsule(center, radius, height, static_cast<int>(direction));
}

void CapsuleCollider::Describe(ClassBuilder<CapsuleCollider>& c) {
    c.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace bg
