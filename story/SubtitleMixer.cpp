/*
 * Blends the playing subtitle clips into one text and colour, written to the bound Text at the end
 * of each frame.
 */
#include "story/SubtitleMixer.h"

#include <algorithm>
#include <string>
#include <utility>

void SubtitleMixer::ProcessFrame(bg::Text* text, Inputs inputs) {
    if (!text)
        return;
    std::string shown;
    bg::Color color{0, 0, 0, 0};
    for (const bg::MixerInput<SubtitleClipData>& input : inputs) {
        const float w = input.weight;
        if (!input.playing || w <= 0)
            continue;
        if (w > 0.5f) {
            shown = input.data.text;
            color.r = input.data.color.r;
            color.g = input.data.color.g;
            color.b = input.data.color.b;
        }
        // Weights up to 0.5 add nothing; weight 0.75 with a clip alpha of 0.8 adds 0.25 * 2 * 0.8
        // = 0.4.
        color.a += (std::max(w, 0.5f) - 0.5f) * 2 * input.data.color.a;
    }
    text->text = std::move(shown);
    text->color = color;
}
