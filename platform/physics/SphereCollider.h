#pragma once

#include "platform/physics/Collider.h"

namespace bg {

/// A sphere around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    static void Describe(ClassBuilder<SphereCollider>& c);

protected:
    void BuildShape(detail::ShapeBuilder& shape) const override;
};

} // namespace bg
