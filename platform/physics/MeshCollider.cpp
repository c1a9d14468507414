#include "platform/physics/MeshCollider.h"

#include "platform/physics/detail/ShapeBuilder.h"

namespace bg {

void MeshCollider::BuildShape(detail::ShapeBuilder& shape) const {
    if (boxes.empty()) {
        shape.AddMesh(center, vertices, triangles, convex);
        return;
    }
    for (const MeshBox& box : boxes)
        shape.AddBox(center + box.center, box.rotation, box.size);
}

} // namespace bg
