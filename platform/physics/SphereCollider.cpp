#include "platform/physics/SphereCollider.h"

#include "platform/physics/detail/ShapeBuilder.h"

namespace bg {

void SphereCollider::BuildShape(detail::ShapeBuilder& shape) const {
    shape.AddSphere(center, radius);
}

} // namespace bg
