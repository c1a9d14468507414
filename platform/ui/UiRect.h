#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"
#include "platform/ui/Rect.h"

namespace bg {

/// Placement of a UI element inside its parent's rect, in canvas units with y up. The anchors
/// are normalised points of the parent rect; the element's size is the span between them plus
/// `sizeDelta`, and its pivot sits `anchoredPosition` away from the anchors' pivot-weighted point.
/// The object's Transform adds its local scale (x, y) and Z rotation about the pivot; its
/// position is not used. A UI object without a UiRect fills its parent.
class UiRect : public Component {
public:
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0};
    Vector2 sizeDelta{100, 100};

    /// Where the pivot lands inside `parent` (a rect in the parent's own space).
    Vector2 PivotIn(const Rect& parent) const;
    /// The element's size inside `parent`.
    Vector2 SizeIn(const Rect& parent) const;
    /// The element's rect relative to its own pivot (the pivot is at 0,0).
    Rect LocalRect(const Rect& parent) const;

    static void Describe(ClassBuilder<UiRect>& c);
};

} // namespace bg
