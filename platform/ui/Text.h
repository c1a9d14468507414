#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/RegistryFwd.h"

#include <array>
#include <string>

namespace bg {

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

template <> struct FieldCodec<TextAlignment> : NamedEnum<FieldCodec<TextAlignment>, TextAlignment> {
    static constexpr std::array kValues{"Left", "Center", "Right"};
};
template <>
struct FieldCodec<VerticalAlignment> : NamedEnum<FieldCodec<VerticalAlignment>, VerticalAlignment> {
    static constexpr std::array kValues{"Top", "Middle", "Bottom"};
};

/// A UI text label drawn in its rect with the shipped font. `fontSize` is the line's pixel
/// height in canvas units; long lines wrap at spaces when `wrap` is set.
class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = true;
    bool bold = false;

    static void Describe(ClassBuilder<Text>& c);
};

} // namespace bg
