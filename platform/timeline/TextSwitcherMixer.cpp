/*
 * Blends a text's colour and font size from its clips, but picks one string outright by weight.
 * The values captured on the first bound frame take part in each blend and are written back on
 * destruction.
 */
#include "platform/timeline/TextSwitcherMixer.h"

#include "platform/timeline/Blend.h"

#include <cmath>

namespace bg {

void TextSwitcherMixer::ProcessFrame(Text* text, Inputs inputs) {
    if (!text)
        return;
    if (!m_original)
        m_original = Values{text->text, text->color, text->fontSize};
    text->color = BlendWithOriginal(inputs, &TextSwitcherClip::color, m_original->color);
    // nearbyint rounds halves to even in the default rounding mode, which the game never changes.
    text->fontSize =
        std::nearbyint(BlendWithOriginal(inputs, &TextSwitcherClip::fontSize, m_original->fontSize));

    float total = 0;
    float greatest = 0;
    int weighted = 0;
    const std::string* shown = nullptr;
    for (const MixerInput<TextSwitcherClip>& input : inputs) {
        total += input.weight;
        // The strict comparison lets the first of equally heavy clips win and keeps a clip of
        // weight 0 from being chosen.
        if (input.weight > greatest) {
            greatest = input.weight;
            shown = &input.data.text;
        }
        if (input.weight != 0)
            ++weighted;
    }
    // Clips at 0.2 and 0.3 leave 0.5, which exceeds 0.3, so the original text shows; a lone clip
    // at 0.1 still shows its own.
    if (weighted != 1 && 1 - total > greatest)
        shown = &m_original->text;
    if (shown)
        text->text = *shown;
}

void TextSwitcherMixer::OnDestroy(Text* text) {
    if (!text || !m_original)
        return;
    text->text = m_original->text;
    text->color = m_original->color;
    text->fontSize = m_original->fontSize;
}

} // namespace bg
