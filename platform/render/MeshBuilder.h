#pragma once

#include "platform/render/MeshData.h"

#include <cstdint>

namespace bg {

/// How a part of a procedural mesh responds to its material (see Vertex::flags).
struct Surface {
    Color color{1, 1, 1, 1};
    float tint = 1;     ///< 1: multiplied by the material colour; 0: keeps its own colour
    float emissive = 0; ///< 1: drawn at full brightness, unlit
    float gloss = 0;

    /// A surface that keeps its own colour whatever the material (glass, rubber, chrome).
    static Surface Fixed(Color c, float gloss = 0) { return {c, 0, 0, gloss}; }
    /// A surface drawn at full brightness in its own colour (lamps, lit signs).
    static Surface Glowing(Color c) { return {c, 0, 1, 0}; }
};

/// Appends flat-shaded low-poly shapes to a MeshData. Shapes are placed through the current
/// transform (identity at first); every face gets its own vertices so edges stay crisp.
class MeshBuilder {
public:
    /// Appends to `out`, which must outlive the builder.
    explicit MeshBuilder(MeshData& out) : m_out(out) {}

    /// Places every later shape through `m` (positions and normals).
    void SetTransform(const Matrix4& m) { m_transform = m; }
    /// Quads with an edge longer than this (before the transform) are split into a grid, so
    /// per-vertex effects such as fog stay smooth across big surfaces; 0 keeps them whole.
    void SetMaxEdge(float metres) { m_maxEdge = metres; }

    void Triangle(Vector3 a, Vector3 b, Vector3 c, const Surface& s, Vector2 ua = {0, 0}, Vector2 ub = {1, 0},
                  Vector2 uc = {1, 1});
    /// A quad a-b-c-d (front side where cross(b - a, c - a) points) with texture coordinates
    /// spanning `uvMin`..`uvMax`; `bottomShade` darkens the a-b edge, for a soft contact look.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Surface& s, Vector2 uvMin = {0, 0},
              Vector2 uvMax = {1, 1}, float bottomShade = 0);
    /// An axis-aligned box; texture coordinates are in metres so textures tile at world scale.
    void Box(Vector3 center, Vector3 size, const Surface& s, float bottomShade = 0);
    /// A box whose top face is narrower or wider than its bottom (scale of the top face in x and z).
    void TaperedBox(Vector3 center, Vector3 size, Vector2 topScale, const Surface& s, float bottomShade = 0);
    /// A cylinder (or cone with topRadius 0) standing on `base` along +Y.
    void Cylinder(Vector3 base, float bottomRadius, float topRadius, float height, int segments,
                  const Surface& s, bool caps = true);
    /// An ellipsoid made of rings; `jitter` (fraction of the radius) roughens it for foliage.
    void Sphere(Vector3 center, Vector3 radii, int segments, int rings, const Surface& s, float jitter = 0,
                std::uint32_t seed = 0);
    /// A capsule standing on `base` along +Y, `height` tall including its round ends.
    void Capsule(Vector3 base, float radius, float height, int segments, const Surface& s);
    /// A flat disc facing +Y whose colour fades from `inner` at the centre to `outer` at the rim.
    void Disc(Vector3 center, float radius, int segments, const Surface& inner, const Surface& outer);

private:
    std::uint32_t Emit(Vector3 p, Vector3 n, Vector2 uv, const Surface& s, float shade = 0);

    MeshData& m_out;
    Matrix4 m_transform{1};
    float m_maxEdge = 0;
};

} // namespace bg
