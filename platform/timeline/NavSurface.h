#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"

#include <vector>

namespace bg {

/// A flat, axis-aligned rectangle that navigation agents walk on, centred on its object's world
/// position (the object's rotation and scale are ignored). A position stands on it when it lies
/// over the rectangle and at most `height` above or below its plane.
class NavSurface : public Component {
public:
    Vector2 size{10, 10}; ///< extent along world X and Z
    float height = 1;

    /// Whether `worldPosition` stands on this surface.
    bool Contains(const Vector3& worldPosition) const;
    /// The point of the rectangle nearest to `worldPosition`, on its plane.
    Vector3 ClosestPoint(const Vector3& worldPosition) const;
    /// The first enabled surface in an active object that `worldPosition` stands on, or null.
    static NavSurface* Under(const Vector3& worldPosition);

    static void Describe(ClassBuilder<NavSurface>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static inline std::vector<NavSurface*> s_live; // in the order they became live
};

} // namespace bg
