#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace bg {

/// A value between minValue and maxValue, set by dragging across its rect (or by code). The fill
/// rect stretches from the left up to the value and the handle rect sits at the value.
class Slider : public Component {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    std::vector<ButtonBinding> onValueChanged;

    /// Clamps (and rounds with wholeNumbers), moves the fill and handle, and runs onValueChanged
    /// when the value changed.
    void SetValue(float newValue);
    /// The value as 0..1 between min and max.
    float NormalizedValue() const;
    /// SetValue at fraction `t` (clamped to 0..1) of the way from min to max.
    void SetNormalizedValue(float t);
    /// Places the fill and handle rects for the current value (also after the value was set directly).
    void UpdateVisuals();
    /// Interactable, enabled and on an active object.
    bool CanDrag() const;

    static void Describe(ClassBuilder<Slider>& c);

protected:
    void OnEnabled() override { UpdateVisuals(); }
};

} // namespace bg
