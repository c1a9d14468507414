#pragma once

#include "platform/ui/Rect.h"

namespace bg {

/// The surface the UI lays out on. Sizes are in pixels; the safe area uses a bottom-left origin
/// with y up, like the rest of the UI maths. Headless runs keep the default 1280x720.
class Screen {
public:
    /// Width and height in pixels.
    static Vector2 Size() { return s_size; }
    /// The part of the screen free of notches and rounded corners.
    static Rect SafeArea() { return s_safeArea; }
    /// Pixels per density-independent pixel (1 dp = 1/160 inch on phones, one window point on desktops).
    static float PixelsPerDp() { return s_pixelsPerDp; }

    /// Set by the renderer when the window opens or resizes, and by tests. An empty safe area
    /// means the whole screen.
    static void Set(Vector2 size, float pixelsPerDp = 1, Rect safeArea = {});

private:
    static inline Vector2 s_size{1280, 720};
    static inline Rect s_safeArea{{0, 0}, {1280, 720}};
    static inline float s_pixelsPerDp = 1;
};

} // namespace bg
