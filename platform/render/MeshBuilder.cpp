/*
 * Appends shapes to a MeshData as vertices plus triangle indices. The solid shapes break down into
 * Quad and Triangle calls, which derive one flat normal in local space and hand each corner to
 * Emit; Disc calls Emit itself to share its vertices. Emit applies the current transform, so
 * SetTransform has to come before the shapes it should place. Bounds are not updated here:
 * MeshData::ComputeBounds must run after the last shape.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace bg {
namespace {

constexpr float kPi = 3.14159265358979f;

// Deterministic noise in -1..1 for jittered vertices, keyed by a lattice position.
float Hash(std::uint32_t seed, int a, int b) {
    // Unsigned arithmetic wraps, so negative lattice positions and large seeds are well defined
    // and give the same value on each run.
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(a) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(b) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low 16 bits, 0..65535, divide to 0..2 and shift to -1..1 with both ends included; h = 0
    // gives -1.
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

} // namespace

// Returns the vertex's index in the whole output mesh, not within the shape, so shapes can be
// added to a mesh that already holds others.
std::uint32_t MeshBuilder::Emit(Vector3 p, Vector3 n, Vector2 uv, const Surface& s, float shade) {
    Vertex v{};
    v.position = Vector3(m_transform * Vector4(p, 1));
    // The 3x3 part drops the translation, which must not affect a direction; normalising takes out
    // any uniform scale.
    v.normal = glm::normalize(glm::mat3(m_transform) * n);
    v.uv = uv;
    // A shade of 0.3 multiplies red, green and blue by 0.7; alpha is left alone so shading never
    // changes transparency.
    const float k = 1.0f - shade;
    v.color[0] = ChannelByte(s.color.r * k);
    v.color[1] = ChannelByte(s.color.g * k);
    v.color[2] = ChannelByte(s.color.b * k);
    v.color[3] = ChannelByte(s.color.a);
    v.flags[0] = ChannelByte(s.tint);
    v.flags[1] = ChannelByte(s.emissive);
    v.flags[2] = ChannelByte(s.gloss);
    v.flags[3] = 0;
    m_out.vertices.push_back(v);
    return static_cast<std::uint32_t>(m_out.vertices.size() - 1);
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, const Surface& s, Vector2 ua, Vector2 ub,
                           Vector2 uc) {
    const Vector3 cr = glm::cross(b - a, c - a);
    // The squared cross product is (twice the area) squared, so this drops slivers before
    // normalising a near-zero vector could produce NaN normals. Nothing has been emitted yet, so
    // no stray vertices remain.
    if (glm::dot(cr, cr) < 1e-14f)
        return;
    const Vector3 n = glm::normalize(cr);
    m_out.indices.push_back(Emit(a, n, ua, s));
    m_out.indices.push_back(Emit(b, n, ub, s));
    m_out.indices.push_back(Emit(c, n, uc, s));
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Surface& s, Vector2 uvMin,
                       Vector2 uvMax, float bottomShade) {
    // When a, b and c are in line or two of them coincide, the other half a-c-d supplies the
    // normal. The whole grid shares this one normal, even if the four corners are not quite in a
    // plane.
    Vector3 cr = glm::cross(b - a, c - a);
    if (glm::dot(cr, cr) < 1e-14f)
        cr = glm::cross(c - a, d - a);
    if (glm::dot(cr, cr) < 1e-14f)
        return;
    const Vector3 n = glm::normalize(cr);
    // With a limit of 10, a length of 25 gives ceil(2.5) = 3 cells. The lower bound of 1 keeps the
    // divisions by nu and nv below valid for a zero-length edge.
    auto cells = [&](float length) {
        return m_maxEdge > 0 ? std::max(1, static_cast<int>(std::ceil(length / m_maxEdge))) : 1;
    };
    // The longer of two opposite edges decides, so neither side of an uneven quad exceeds the
    // limit.
    const int nu = cells(std::max(glm::length(b - a), glm::length(c - d)));
    const int nv = cells(std::max(glm::length(d - a), glm::length(c - b)));
    // Grid points by bilinear interpolation; the shade fades from the a-b edge to the d-c edge.
    const auto first = static_cast<std::uint32_t>(m_out.vertices.size());
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(nu);
            const float v = static_cast<float>(j) / static_cast<float>(nv);
            const Vector3 p = glm::mix(glm::mix(a, b, u), glm::mix(d, c, u), v);
            Emit(p, n, glm::mix(uvMin, uvMax, Vector2(u, v)), s, bottomShade * (1 - v));
        }
    const auto row = static_cast<std::uint32_t>(nu + 1);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const std::uint32_t i0 =
                first + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            // Both triangles keep the winding a-b-c, a-c-d. An unsplit quad starting at vertex 0
            // stores a, b, d, c as 0, 1, 2, 3 and yields 0, 1, 3, 0, 3, 2.
            m_out.indices.insert(m_out.indices.end(), {i0, i0 + 1, i0 + row + 1, i0, i0 + row + 1, i0 + row});
        }
}

void MeshBuilder::Box(Vector3 center, Vector3 size, const Surface& s, float bottomShade) {
    TaperedBox(center, size, {1, 1}, s, bottomShade);
}

void MeshBuilder::TaperedBox(Vector3 center, Vector3 size, Vector2 topScale, const Surface& s,
                             float bottomShade) {
    const Vector3 h = size * 0.5f;
    // The second component of topScale acts on z; the height is not scaled.
    const Vector3 t{h.x * topScale.x, h.y, h.z * topScale.y};
    // Bottom corners b*, top corners t*: x-/z- first, going round towards +x then +z.
    const Vector3 b0 = center + Vector3(-h.x, -h.y, -h.z), b1 = center + Vector3(h.x, -h.y, -h.z);
    const Vector3 b2 = center + Vector3(h.x, -h.y, h.z), b3 = center + Vector3(-h.x, -h.y, h.z);
    const Vector3 t0 = center + Vector3(-t.x, t.y, -t.z), t1 = center + Vector3(t.x, t.y, -t.z);
    const Vector3 t2 = center + Vector3(t.x, t.y, t.z), t3 = center + Vector3(-t.x, t.y, t.z);
    const Vector2 uvX{size.x, size.y}, uvZ{size.z, size.y};
    // Each side lists its bottom edge first because Quad darkens its a-b edge; the corner order
    // also makes the face point outwards. Texture spans use the untapered size. If the top shrinks
    // to a point, Quad drops the top face.
    Quad(b1, b0, t0, t1, s, {0, 0}, uvX, bottomShade); // -z
    Quad(b2, b1, t1, t2, s, {0, 0}, uvZ, bottomShade); // +x
    Quad(b3, b2, t2, t3, s, {0, 0}, uvX, bottomShade); // +z
    Quad(b0, b3, t3, t0, s, {0, 0}, uvZ, bottomShade); // -x
    Quad(t0, t3, t2, t1, s, {0, 0}, {size.x, size.z}); // top
    Quad(b0, b1, b2, b3, s, {0, 0}, {size.x, size.z}); // bottom
}

void MeshBuilder::Cylinder(Vector3 base, float bottomRadius, float topRadius, float height, int segments,
                           const Surface& s, bool caps) {
    segments = std::max(segments, 3);
    const Vector3 top = base + Vector3(0, height, 0);
    // Angle 0 lies on +Z and grows towards +X; the windings below rely on that direction.
    auto ring = [&](float r, int i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3(std::sin(a) * r, 0, std::cos(a) * r);
    };
    for (int i = 0; i < segments; ++i) {
        const Vector3 b0 = base + ring(bottomRadius, i), b1 = base + ring(bottomRadius, i + 1);
        const Vector3 t0 = top + ring(topRadius, i), t1 = top + ring(topRadius, i + 1);
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // On a cone t0 and t1 coincide at the tip, so one triangle replaces the quad.
        if (topRadius > 0)
            Quad(b0, b1, t1, t0, s, {u0, 0}, {u1, 1});
        else
            Triangle(b0, b1, top, s);
        if (caps) {
            // The bottom fan runs b1 to b0 so that it faces down, while the top fan runs the other
            // way to face up.
            Triangle(base, b1, b0, s);
            if (topRadius > 0)
                Triangle(top, t0, t1, s);
        }
    }
}

void MeshBuilder::Sphere(Vector3 center, Vector3 radii, int segments, int rings, const Surface& s,
                         float jitter, std::uint32_t seed) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto point = [&](int i, int j) {
        const float theta = kPi * static_cast<float>(j) / static_cast<float>(rings);
        // The modulo makes the closing column reuse column 0's exact angle and noise, so the seam
        // has no crack.
        const float phi = 2 * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        Vector3 p(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
        // The poles are left out: every segment computes its own copy of a pole, and different
        // noise for each would tear it open. A jitter of 0.1 scales the other points by 0.9 to
        // 1.1.
        if (jitter > 0 && j > 0 && j < rings)
            p *= 1.0f + jitter * Hash(seed, i % segments, j);
        return center + p * radii;
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = point(i, j + 1), b = point(i + 1, j + 1), c = point(i + 1, j), d = point(i, j);
            // In the first ring c and d are both the top pole, in the last a and b are both the
            // bottom one, so a triangle is enough there.
            if (j == 0)
                Triangle(a, b, d, s);
            else if (j == rings - 1)
                Triangle(a, c, d, s);
            else
                Quad(a, b, c, d, s);
        }
}

void MeshBuilder::Capsule(Vector3 base, float radius, float height, int segments, const Surface& s) {
    segments = std::max(segments, 3);
    // Each cap spans a quarter turn, so a quarter of the segments gives similar steps both ways:
    // 12 segments make 3 steps of 30 degrees.
    const int half = std::max(segments / 4, 2);
    // A height of 1.8 with radius 0.3 leaves 1.2 straight. Below two radii it is 0, and the result
    // is a sphere two radii tall.
    const float straight = std::max(height - 2 * radius, 0.0f);
    // Latitude rings: the lower cap, then the upper cap shifted up by the straight part.
    std::vector<std::pair<float, float>> rows; // (y, ring radius)
    for (int j = 0; j <= half; ++j) {
        const float a = -kPi / 2 + kPi / 2 * static_cast<float>(j) / static_cast<float>(half);
        rows.emplace_back(radius + std::sin(a) * radius, std::cos(a) * radius);
    }
    // This starts with the equator again, shifted up, so the strip between the two equator rows
    // forms the straight side. With no straight part the rows coincide and Quad drops the empty
    // faces.
    for (int j = 0; j <= half; ++j) {
        const float a = kPi / 2 * static_cast<float>(j) / static_cast<float>(half);
        rows.emplace_back(radius + straight + std::sin(a) * radius, std::cos(a) * radius);
    }
    auto at = [&](std::size_t row, int i) {
        const float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return base +
               Vector3(std::sin(phi) * rows[row].second, rows[row].first, std::cos(phi) * rows[row].second);
    };
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = at(r, i), b = at(r, i + 1), c = at(r + 1, i + 1), d = at(r + 1, i);
            // The cosine at a pole is not exactly 0 in floating point, hence a tolerance instead
            // of a comparison with zero.
            if (rows[r].second < 1e-5f)
                Triangle(a, c, d, s);
            else if (rows[r + 1].second < 1e-5f)
                Triangle(a, b, c, s);
            else
                Quad(a, b, c, d, s);
        }
}

void MeshBuilder::Disc(Vector3 center, float radius, int segments, const Surface& inner,
                       const Surface& outer) {
    segments = std::max(segments, 3);
    const Vector3 up(0, 1, 0);
    // One centre vertex serves all triangles, and interpolation from it to the rim produces the
    // colour fade.
    const std::uint32_t c = Emit(center, up, {0.5f, 0.5f}, inner);
    std::uint32_t first = 0, prev = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 p = center + Vector3(std::sin(a), 0, std::cos(a)) * radius;
        // The last step reuses the first rim vertex to close the circle, so the rim has exactly
        // `segments` vertices.
        const std::uint32_t idx =
            i == segments ? first
                          : Emit(p, up, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}, outer);
        if (i == 0)
            first = idx;
        else
            m_out.indices.insert(m_out.indices.end(), {c, prev, idx});
        prev = idx;
    }
}

} // namespace bg
