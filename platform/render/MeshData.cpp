/*
 * Fits a box around the vertices, then centres a sphere on it that reaches the farthest vertex; it
 * must run again whenever vertices change.
 */
#include "platform/render/MeshData.h"

#include <algorithm>

namespace bg {

void MeshData::ComputeBounds() {
    // An empty mesh gets zero bounds, since vertices[0] below needs an element.
    if (vertices.empty()) {
        boundsCenter = Vector3(0);
        boundsRadius = 0;
        boundsExtent = Vector3(0);
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter = (lo + hi) * 0.5f;
    boundsExtent = (hi - lo) * 0.5f;
    boundsRadius = 0;
    for (const Vertex& v : vertices)
        boundsRadius = std::max(boundsRadius, glm::length(v.position - boundsCenter));
}

} // namespace bg
