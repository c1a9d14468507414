/*
 * Stores the screen's metrics after forcing them into range: a size of at least 1x1, a positive
 * density and safe-area corners within the screen.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace bg {

void Screen::Set(Vector2 size, float pixelsPerDp, Rect safeArea) {
    s_size = glm::max(size, Vector2(1));
    s_pixelsPerDp = std::max(pixelsPerDp, 0.01f);
    const Rect whole{{0, 0}, s_size};
    if (safeArea.Empty()) {
        s_safeArea = whole;
        return;
    }
    s_safeArea = {glm::clamp(safeArea.min, whole.min, whole.max),
                  glm::clamp(safeArea.max, whole.min, whole.max)};
}

} // namespace bg
