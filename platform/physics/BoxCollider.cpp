/*
 * Gives the shape builder an unrotated box around center, and describes size on top of the base
 * Collider's fields.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Registry.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace bg {

void BoxCollider::BuildShape(detail::ShapeBuilder& shape) const {
    shape.AddBox(center, Quaternion(1, 0, 0, 0), size);
}

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
    c.Base<Collider>().Field("size", &BoxCollider::size);
}

} // namespace bg
