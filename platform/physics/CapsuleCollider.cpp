#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/detail/ShapeBuilder.h"

namespace bg {

void CapsuleCollider::BuildShape(detail::ShapeBuilder& shape) const {
    shape.AddCapsule(center, radius, height, static_cast<int>(direction));
}

} // namespace bg
