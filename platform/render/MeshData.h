#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace bg {

/// A mesh vertex. `color` is the vertex's own colour and alpha; `flags` holds per-vertex
/// material response in 0..255: x how much the material colour tints it (walls yes, window glass
/// no), y how emissive it is (lamps, lit signs), z how glossy.
struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    std::uint8_t color[4];
    std::uint8_t flags[4];
};

/// Triangles of one mesh (front faces wind so that cross(b - a, c - a) points outwards),
/// with a bounding sphere for culling.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    Vector3 boundsCenter{0};
    float boundsRadius = 0;
    Vector3 boundsExtent{0}; ///< half the size of the box around the vertices

    /// Recomputes the bounding sphere from the vertices.
    void ComputeBounds();
};

} // namespace bg
