#pragma once

#include "platform/timeline/TextSwitcherClip.h"
#include "platform/timeline/TrackMixer.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>

namespace bg {

/// Blends the text's colour and font size (rounded to a whole size, halves to even) with those
/// it had when the track first played, and shows the text of the heaviest clip. The text's own
/// text shows instead when the number of clips with non-zero weight is not exactly one and the
/// weight left over (1 - total) exceeds the heaviest clip's. All three come back when the built
/// timeline is destroyed.
class TextSwitcherMixer : public TrackMixer<TextSwitcherClip, Text> {
public:
    /// Each evaluated frame; an unbound track does nothing.
    void ProcessFrame(Text* text, Inputs inputs) override;
    /// Restores the text's own text, colour and font size, if it was ever driven and still exists.
    void OnDestroy(Text* text) override;

private:
    struct Values {
        std::string text;
        Color color;
        float fontSize;
    };
    std::optional<Values> m_original;
};

} // namespace bg
