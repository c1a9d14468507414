/*
 * Bounds the pixels a spot or point light can affect within a world box. The constructor turns the
 * light into a convex solid, and OnScreen intersects it with the box by clipping the edges of each
 * against the planes of the other. The surviving end points are projected, and their bounding
 * rectangle is widened to whole pixels and clamped to the view. The solid encloses the light's
 * reach, so the rectangle errs on the large side.
 */
#include "platform/render/LightReach.h"

#include <algorithm>
#include <cmath>

namespace bg {
namespace {

constexpr float kWidestCone = 0.5f; // cos of the half angle past which the sphere bounds better
// Tied to the array sizes in Solid: 8 sides need 1 + 8 corners, 2 * 8 edges and 8 + 1 planes,
// which fill them exactly.
constexpr int kSides = 8;

// Cuts segment a-b to the inside of every plane; false when nothing is left.
template <typename Plane> bool Clip(Vector3& a, Vector3& b, const Plane* planes, int count) {
    const Vector3 ab = b - a;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < count; ++i) {
        const float outside = glm::dot(planes[i].normal, a) - planes[i].offset;
        const float along = glm::dot(planes[i].normal, ab);
        // Nearly parallel to the plane: there is no crossing to divide by, so the segment is
        // wholly in or out.
        if (std::abs(along) < 1e-9f) {
            if (outside > 0)
                return false;
            continue;
        }
        // Where the line meets the plane. With x <= 1, a.x = 0 and b.x = 4, outside is -1 and
        // along 4, so t = 0.25; the segment is leaving, and t1 drops to 0.25.
        const float t = -outside / along;
        if (along > 0)
            t1 = std::min(t1, t);
        else
            t0 = std::max(t0, t);
        if (t0 > t1)
            return false;
    }
    // b goes first because both ends are measured from the old a.
    b = a + ab * t1;
    a = a + ab * t0;
    return true;
}

} // namespace

PixelRect PixelRect::Union(const PixelRect& r) const {
    if (Empty())
        return r;
    if (r.Empty())
        return *this;
    return {std::min(x0, r.x0), std::min(y0, r.y0), std::max(x1, r.x1), std::max(y1, r.y1)};
}

LightReach::LightReach(Vector3 position, Vector3 direction, float range, float cosHalfAngle) {
    if (cosHalfAngle < kWidestCone) {
        m_reach = Box(position, Vector3(range));
        return;
    }
    const float tanHalf = std::sqrt(std::max(1 - cosHalfAngle * cosHalfAngle, 0.0f)) / cosHalfAngle;
    // The pyramid's sides touch the cone's circle from outside.
    m_reach = Pyramid(position, glm::normalize(direction), range,
                      range * tanHalf / std::cos(glm::pi<float>() / kSides));
}

LightReach::Solid LightReach::Box(Vector3 centre, Vector3 extent) {
    Solid s;
    for (int i = 0; i < 8; ++i)
        s.corners[i] = centre + extent * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    s.cornerCount = 8;
    // Joins corners whose indices differ in one bit, from the clear bit to the set one, so each of
    // the 12 edges appears once: corner 1 gives 1-3 and 1-5.
    for (int i = 0; i < 8; ++i)
        for (int axis = 1; axis < 8; axis <<= 1)
            if (!(i & axis)) {
                s.edges[s.edgeCount][0] = i;
                s.edges[s.edgeCount++][1] = i | axis;
            }
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0);
            n[axis] = side;
            // For centre 5 and extent 2, side -1 gives -x <= -3, that is x >= 3.
            s.planes[s.planeCount++] = {n, side * centre[axis] + extent[axis]};
        }
    return s;
}

LightReach::Solid LightReach::Pyramid(Vector3 apex, Vector3 axis, float length, float radius) {
    Solid s;
    // A helper axis far from parallel to `axis` keeps the cross product away from zero length.
    const Vector3 u =
        glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0)));
    const Vector3 w = glm::cross(axis, u);
    const Vector3 base = apex + axis * length;
    s.corners[0] = apex;
    for (int i = 0; i < kSides; ++i) {
        const float a = 2 * glm::pi<float>() * static_cast<float>(i) / kSides;
        s.corners[1 + i] = base + (u * std::cos(a) + w * std::sin(a)) * radius;
    }
    s.cornerCount = 1 + kSides;
    for (int i = 0; i < kSides; ++i) {
        const int corner = 1 + i, next = 1 + (i + 1) % kSides;
        s.edges[s.edgeCount][0] = 0;
        s.edges[s.edgeCount++][1] = corner;
        s.edges[s.edgeCount][0] = corner;
        s.edges[s.edgeCount++][1] = next;
        Vector3 n = glm::normalize(glm::cross(s.corners[corner] - apex, s.corners[next] - apex));
        // The axis runs inside the solid, so an outward side normal has to lean back against it.
        if (glm::dot(n, base - apex) > 0)
            n = -n;
        s.planes[s.planeCount++] = {n, glm::dot(n, apex)};
    }
    s.planes[s.planeCount++] = {axis, glm::dot(axis, base)};
    return s;
}

std::optional<PixelRect> LightReach::OnScreen(Vector3 boxCentre, Vector3 boxExtent,
                                              const Matrix4& viewProjection, const PixelRect& view) const {
    // The corners of a meeting of two convex solids lie on the edges of one cut by the other.
    const Solid box = Box(boxCentre, boxExtent);
    Vector2 lo(1e30f), hi(-1e30f);
    bool any = false;
    bool behind = false;
    auto add = [&](Vector3 p) {
        const Vector4 clip = viewProjection * Vector4(p, 1);
        // Points at or behind the eye have no usable projection; one of them is enough to fall
        // back to the whole view.
        if (clip.w < 1e-3f) {
            behind = true;
            return;
        }
        const Vector2 ndc = Vector2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
        any = true;
    };
    auto cutEdges = [&](const Solid& edges, const Solid& by) {
        for (int i = 0; i < edges.edgeCount; ++i) {
            Vector3 a = edges.corners[edges.edges[i][0]], b = edges.corners[edges.edges[i][1]];
            if (Clip(a, b, by.planes, by.planeCount)) {
                add(a);
                add(b);
            }
        }
    };
    // Both ways are needed: with the light wholly inside the box, no box edge survives and the
    // light's own edges give the result.
    cutEdges(m_reach, box);
    cutEdges(box, m_reach);
    if (behind)
        return view;
    if (!any)
        return std::nullopt;
    const auto pixel = [](float ndc, int from, int to) {
        return static_cast<float>(from) + (ndc * 0.5f + 0.5f) * static_cast<float>(to - from);
    };
    // Floor and ceil keep partly covered pixels. In a view from 0 to 800, an ndc of 0.5 maps to
    // 600.
    const PixelRect r{std::max(view.x0, static_cast<int>(std::floor(pixel(lo.x, view.x0, view.x1)))),
                      std::max(view.y0, static_cast<int>(std::floor(pixel(lo.y, view.y0, view.y1)))),
                      std::min(view.x1, static_cast<int>(std::ceil(pixel(hi.x, view.x0, view.x1)))),
                      std::min(view.y1, static_cast<int>(std::ceil(pixel(hi.y, view.y0, view.y1))))};
    if (r.Empty())
        return std::nullopt;
    return r;
}

} // namespace bg
