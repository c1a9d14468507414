#include "platform/sdk/AdSize.h"

#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>

namespace bg {
namespace {
// Anchored adaptive banners keep the standard banner's aspect, between 50 units and the smaller
// of 90 units and 15% of the screen's height.
constexpr float kAdaptiveAspect = 50.0f / 320.0f;
constexpr float kAdaptiveMinHeight = 50;
constexpr float kAdaptiveMaxHeight = 90;
constexpr float kAdaptiveMaxScreenShare = 0.15f;
} // namespace

Vector2 AdSize::Resolve(float screenWidth, float screenHeight) const {
    const float w = width == kFullWidth ? screenWidth : static_cast<float>(width);
    if (!anchoredAdaptive)
        return {w, static_cast<float>(height)};
    const float cap = std::max(
        kAdaptiveMinHeight, std::min(kAdaptiveMaxHeight, std::floor(screenHeight * kAdaptiveMaxScreenShare)));
    return {w, std::clamp(std::round(w * kAdaptiveAspect), kAdaptiveMinHeight, cap)};
}

void AdSize::Describe(RecordBuilder<AdSize>& r) {
    r.Field("width", &AdSize::width)
        .Field("height", &AdSize::height)
        .Field("anchoredAdaptive", &AdSize::anchoredAdaptive);
}

} // namespace bg
