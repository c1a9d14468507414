/*
 * Keeps a slider's value, its fill and handle anchors and its change bindings in step. A drag
 * arrives as a fraction in SetNormalizedValue, becomes a value in SetValue, and goes back through
 * NormalizedValue to place the visuals before the bindings fire.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Registry.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace bg {

void Slider::SetValue(float newValue) {
    // The ends may be given in reverse, and std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    newValue = std::clamp(newValue, lo, hi);
    if (wholeNumbers)
        newValue = std::round(newValue);
    const bool changed = newValue != value;
    value = newValue;
    UpdateVisuals();
    if (changed)
        FireBindings(*this, onValueChanged);
}

float Slider::NormalizedValue() const {
    // Equal ends would make the division below 0 / 0 or worse.
    if (maxValue == minValue)
        return 0;
    // Reversed ends work too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (UiRect* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (UiRect* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

bool Slider::CanDrag() const {
    return interactable && Enabled() && Owner().ActiveInHierarchy();
}

void Slider::Describe(ClassBuilder<Slider>& c) {
    c.Field("value", &Slider::value)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

} // namespace bg
