#pragma once

#include "platform/physics/Collider.h"

#include <vector>

namespace bg {

/// One box of a box-list MeshCollider, in the object's space.
struct MeshBox {
    Vector3 center{0};
    Vector3 size{1};
    Quaternion rotation{1, 0, 0, 0};

    static void Describe(RecordBuilder<MeshBox>& r);
};

/// A collider from a list of boxes, or else from triangles (three vertex indices each). Triangles
/// become their convex hull when `convex` is set, on a body and for triggers.
class MeshCollider : public Collider {
public:
    std::vector<MeshBox> boxes;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    static void Describe(ClassBuilder<MeshCollider>& c);

protected:
    void BuildShape(detail::ShapeBuilder& shape) const override;
};

} // namespace bg
