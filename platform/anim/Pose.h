#pragma once

#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bg {

/// How far one part is from its rest placement (the local placement it had when the animator
/// first moved it). The placement shown is
///   position = pivot + tilt * (rest position + move - pivot)
///   rotation = tilt * rest rotation * turn
///   scale    = rest scale * scale
/// and the alpha of the UI images and texts on and under the part is its rest alpha * `alpha`.
struct PartOffset {
    Vector3 move{0};
    Quaternion turn{1, 0, 0, 0}; ///< about the part's own axes
    Vector3 scale{1};
    Quaternion tilt{1, 0, 0, 0}; ///< about `pivot`, in the parent's space: a whole body falling
    Vector3 pivot{0};
    float alpha = 1;
};

/// What a clip does to an object's parts at one moment, by part name ("" for the animated object
/// itself). Parts not named stay at rest.
class Pose {
public:
    /// Turns `part` about its own axes by Euler degrees, after any earlier turn.
    Pose& Turn(std::string_view part, const Vector3& eulerDegrees);
    /// Moves `part` by `offset` in its parent's space.
    Pose& Move(std::string_view part, const Vector3& offset);
    /// Multiplies `part`'s scale per axis.
    Pose& Scale(std::string_view part, const Vector3& factor);
    /// Turns `part` as a whole about `pivot` (a point in its parent's space), replacing any earlier tilt.
    Pose& Tilt(std::string_view part, const Vector3& eulerDegrees, const Vector3& pivot);
    /// Multiplies the alpha of `part`'s UI graphics (0 transparent).
    Pose& Fade(std::string_view part, float alpha);

    /// The offset of `part`, or null when the pose leaves it at rest.
    const PartOffset* Find(std::string_view part) const;
    /// Every part the pose names, in the order first named.
    const std::vector<std::pair<std::string, PartOffset>>& Parts() const { return m_parts; }
    /// Back to a pose that leaves everything at rest.
    void Clear() { m_parts.clear(); }

    /// `from` at weight 0 to `to` at weight 1; a part only one side names blends with its rest.
    static Pose Blend(const Pose& from, const Pose& to, float weight);

private:
    PartOffset& At(std::string_view part);
    std::vector<std::pair<std::string, PartOffset>> m_parts; // few parts: a list beats a map
};

} // namespace bg
