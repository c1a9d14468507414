/*
 * Hands the shape builder either a list of boxes or one triangle mesh, in the object's space and
 * before scale.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Registry.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace bg {

void MeshCollider::BuildShape(detail::ShapeBuilder& shape) const {
    // A single box is enough to make vertices, triangles and convex ignored.
    if (boxes.empty()) {
        shape.AddMesh(center, vertices, triangles, convex);
        return;
    }
    // The collider's center shifts a box but is not turned by its rotation: center (0, 1, 0) with
    // box center (2, 0, 0) gives (2, 1, 0).
    for (const MeshBox& box : boxes)
        shape.AddBox(center + box.center, box.rotation, box.size);
}

void MeshBox::Describe(RecordBuilder<MeshBox>& r) {
    r.Field("center", &MeshBox::center).Field("size", &MeshBox::size).Field("rotation", &MeshBox::rotation);
}

void MeshCollider::Describe(ClassBuilder<MeshCollider>& c) {
    c.Base<Collider>()
        .Field("boxes", &MeshCollider::boxes)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
}

} // namespace bg
