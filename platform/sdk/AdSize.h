#pragma once

#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"

namespace bg {

/// A banner's size in screen-independent units: fixed, or anchored adaptive (its height follows
/// its width, for the current screen orientation).
struct AdSize {
    /// A width that stands for the whole width of the screen.
    static constexpr int kFullWidth = -1;

    int width = 320;
    int height = 50; ///< ignored when anchoredAdaptive
    bool anchoredAdaptive = false;

    static AdSize Fixed(int width, int height) { return {width, height, false}; }
    /// An anchored adaptive banner `width` units wide (kFullWidth: as wide as the screen).
    static AdSize AnchoredAdaptive(int width) { return {width, 0, true}; }

    /// Width (x) and height (y) the banner takes on a screen of this size.
    Vector2 Resolve(float screenWidth, float screenHeight) const;

    bool operator==(const AdSize&) const = default;

    static void Describe(RecordBuilder<AdSize>& r);
};

} // namespace bg
