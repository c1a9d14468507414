/*
 * Resolves an element's anchors, pivot and offsets against its parent's rect, giving a size, a
 * pivot point and a rect around that pivot.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Registry.h"

namespace bg {

Vector2 UiRect::SizeIn(const Rect& parent) const {
    return parent.Size() * (anchorMax - anchorMin) + sizeDelta;
}

Vector2 UiRect::PivotIn(const Rect& parent) const {
    const Vector2 lo = parent.At(anchorMin);
    const Vector2 hi = parent.At(anchorMax);
    return lo + (hi - lo) * pivot + anchoredPosition;
}

Rect UiRect::LocalRect(const Rect& parent) const {
    const Vector2 size = SizeIn(parent);
    // Size (100, 40) with pivot (0.5, 0) gives the corners (-50, 0) and (50, 40).
    return {-pivot * size, (Vector2(1) - pivot) * size};
}

void UiRect::Describe(ClassBuilder<UiRect>& c) {
    c.Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("sizeDelta", &UiRect::sizeDelta);
}

} // namespace bg
