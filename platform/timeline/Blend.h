#pragma once
// How the sample tracks mix their clips with the bound object's own value:
// sum of weight x clip value, plus (1 - total weight) x the original.

#include "platform/core/Math.h"

#include <functional>

namespace bg {

/// `value` picks a number from a clip's data (a member pointer or a function).
template <typename Inputs, typename Value>
float BlendWithOriginal(const Inputs& inputs, Value value, float original) {
    float sum = 0;
    float total = 0;
    for (const auto& input : inputs) {
        sum += input.weight * static_cast<float>(std::invoke(value, input.data));
        total += input.weight;
    }
    return sum + original * (1 - total);
}

/// As above, channel by channel, for a colour picked by `value`.
template <typename Inputs, typename Value>
Color BlendWithOriginal(const Inputs& inputs, Value value, const Color& original) {
    auto channel = [&](float Color::*c) {
        return BlendWithOriginal(
            inputs, [&](const auto& data) { return std::invoke(value, data).*c; }, original.*c);
    };
    return {channel(&Color::r), channel(&Color::g), channel(&Color::b), channel(&Color::a)};
}

} // namespace bg
