#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

#include <string>

namespace bg {

enum class TextAlignment { Left, Center, Right };

/// A UI text label.
class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;

    static void Describe(ClassBuilder<Text>& c) {
        c.Field("text", &Text::text)
            .Field("color", &Text::color)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("wrap", &Text::wrap);
    }
};

} // namespace bg
