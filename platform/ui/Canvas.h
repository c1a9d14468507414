#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"
#include "platform/ui/Rect.h"

namespace bg {

/// The root of a UI tree, drawn over the 3D view. Canvas units are reference pixels: the canvas
/// scales `referenceResolution` to the screen, blending between matching the width (0) and the
/// height (1) in log space, and lays its children out inside the screen's safe area.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw in ascending order; higher ones sit on top and take the pointer first.
    int sortOrder = 0;
    /// The arrow keys select among its buttons and Enter works the selected one (see UiLayer):
    /// for menus, not for screens where the arrows drive.
    bool navigation = false;

    /// Pixels per canvas unit on a screen of `screenSize` pixels.
    float ScaleFactor(Vector2 screenSize) const;
    /// The canvas rect in canvas units (origin at the safe area's bottom-left corner).
    Rect CanvasRect(const Rect& safeArea, Vector2 screenSize) const;

    static void Describe(ClassBuilder<Canvas>& c);
};

} // namespace bg
