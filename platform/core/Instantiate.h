#pragma once

#include "platform/core/Math.h"

namespace bg {

class SceneObject;

/// Deep copy of `original`'s tree with every component's registered fields; references that
/// pointed inside the original point inside the copy. The copy goes under `parent` (null: a root
/// of the active scene) at the given world placement, and starts its lifecycle there at once.
SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent = nullptr);
/// As above, keeping the original's local placement.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

} // namespace bg
