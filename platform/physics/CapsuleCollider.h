#pragma once

#include "platform/physics/Collider.h"

namespace bg {

enum class CapsuleDirection { X, Y, Z };

/// A capsule along `direction`; `height` is the full length, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    CapsuleDirection direction = CapsuleDirection::Y;

    static void Describe(ClassBuilder<CapsuleCollider>& c);

protected:
    void BuildShape(detail::ShapeBuilder& shape) const override;
};

} // namespace bg
