/*
 * Keeps a shared list of live surfaces and finds the one a position stands on. Enabling a surface
 * adds it and disabling removes it, so the list holds no pointer to a disabled one; where surfaces
 * overlap, the one enabled first is found.
 */
#include "platform/timeline/NavSurface.h"

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace bg {

bool NavSurface::Contains(const Vector3& worldPosition) const {
    const Vector3 offset = worldPosition - GetTransform().Position();
    // `size.y` is the extent along world Z. Edges count as inside: a size of 10 accepts an offset
    // of exactly 5.
    return std::abs(offset.x) <= size.x / 2 && std::abs(offset.z) <= size.y / 2 &&
           std::abs(offset.y) <= height;
}

Vector3 NavSurface::ClosestPoint(const Vector3& worldPosition) const {
    const Vector3 centre = GetTransform().Position();
    // X and Z are clamped separately: for a 10 by 10 surface at the origin, (8, 3, 2) becomes (5,
    // 0, 2).
    return {std::clamp(worldPosition.x, centre.x - size.x / 2, centre.x + size.x / 2), centre.y,
            std::clamp(worldPosition.z, centre.z - size.y / 2, centre.z + size.y / 2)};
}

NavSurface* NavSurface::Under(const Vector3& worldPosition) {
    for (NavSurface* surface : s_live)
        if (surface->Contains(worldPosition))
            return surface;
    return nullptr;
}

void NavSurface::OnEnabled() {
    s_live.push_back(this);
}

void NavSurface::OnDisabled() {
    std::erase(s_live, this);
}

void NavSurface::Describe(ClassBuilder<NavSurface>& c) {
    c.Field("size", &NavSurface::size).Field("height", &NavSurface::height);
}

} // namespace bg
