#pragma once

#include "platform/physics/Collider.h"

namespace bg {

/// A box of `size` (before the object's scale) around `center`.
class BoxCollider : public Collider {
public:
    Vector3 size{1};

    static void Describe(ClassBuilder<BoxCollider>& c);

protected:
    void BuildShape(detail::ShapeBuilder& shape) const override;
};

} // namespace bg
