#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

#include <vector>

namespace bg {

class Engine;
class Scene;
class SceneObject;

/// One laid-out UI object. Its rect is in its own space, where the pivot is the origin; `toScreen`
/// maps that space to screen pixels (origin bottom-left, y up).
struct UiNode {
    SceneObject* object = nullptr;
    Rect rect;
    glm::mat3 toScreen{1};
    int parent = -1; ///< index of the parent node, -1 for a canvas root

    /// A screen point (pixels, y up) in this node's own space.
    Vector2 ToLocal(Vector2 screenPoint) const;
    /// Screen pixels per unit of this node's space (along its x axis).
    float PixelScale() const;
};

/// Lays out the UI against Screen: every active object under the live root canvases (canvases
/// without a canvas above them), in draw order: canvases by ascending sortOrder (ties: scene and
/// document order), each tree depth first, parents before children. Sliders' fill and handle
/// rects are brought in line with their values on the way.
class UiLayout {
public:
    /// Placements for the canvases of `scenes` (earlier scenes first among equal sort orders).
    static std::vector<UiNode> Build(const std::vector<Scene*>& scenes);
    /// The engine's active scene, then its kept scene.
    static std::vector<UiNode> Build(Engine& engine);
};

} // namespace bg
