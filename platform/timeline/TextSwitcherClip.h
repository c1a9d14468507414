#pragma once

#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/timeline/TimelineClip.h"

#include <string>

namespace bg {

/// A text-switcher clip: the text, its colour and font size while it plays.
struct TextSwitcherClip {
    static constexpr ClipCaps kCaps{.blending = true};

    Color color{1, 1, 1, 1};
    int fontSize = 14;
    std::string text;

    TextSwitcherClip CreatePlayable() const { return *this; }

    static void Describe(RecordBuilder<TextSwitcherClip>& r) {
        r.Field("color", &TextSwitcherClip::color)
            .Field("fontSize", &TextSwitcherClip::fontSize)
            .Field("text", &TextSwitcherClip::text);
    }
};

} // namespace bg
