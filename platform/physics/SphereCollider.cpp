/*
 * Describes the shape as one sphere, passing the radius as stored, because BuildShape works before
 * the object's scale is applied.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Registry.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace bg {

void SphereCollider::BuildShape(detail::ShapeBuilder& shape) const {
    shape.AddSphere(center, radius);
}

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
    c.Base<Collider>().Field("radius", &SphereCollider::radius);
}

} // namespace bg
