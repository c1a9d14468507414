#include "platform/physics/BoxCollider.h"

#include "platform/physics/detail/ShapeBuilder.h"

namespace bg {

void BoxCollider::BuildShape(detail::ShapeBuilder& shape) const {
    shape.AddBox(center, Quaternion(1, 0, 0, 0), size);
}

} // namespace bg
