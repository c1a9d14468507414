/*
 * Maps screen pixels to canvas units with one scale for both axes, which CanvasRect divides the
 * safe area by.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace bg {

float Canvas::ScaleFactor(Vector2 screenSize) const {
    const Vector2 ref = glm::max(referenceResolution, Vector2(1));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920x1080 reference, a 3840x1080 screen and a match of 0.5, the logs are 1 and 0, so
    // the scale is 2^0.5, about 1.41.
    const float logW = std::log2(screenSize.x / ref.x);
    const float logH = std::log2(screenSize.y / ref.y);
    return std::exp2(logW + (logH - logW) * match);
}

Rect Canvas::CanvasRect(const Rect& safeArea, Vector2 screenSize) const {
    return {{0, 0}, safeArea.Size() / ScaleFactor(screenSize)};
}

void Canvas::Describe(ClassBuilder<Canvas>& c) {
    c.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("navigation", &Canvas::navigation);
}

} // namespace bg
