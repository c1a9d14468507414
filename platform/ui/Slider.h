#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bg {

/// A value between minValue and maxValue, set by dragging (or by code).
class Slider : public Component {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;

    static void Describe(ClassBuilder<Slider>& c) {
        c.Field("value", &Slider::value)
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue);
    }
};

} // namespace bg
