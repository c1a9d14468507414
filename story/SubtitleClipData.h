/*
 * Holds the text and colour a subtitle clip hands to the mixer, and describes both as named
 * fields.
 */
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

#include <string>

/// What one subtitle clip shows.
struct SubtitleClipData {
    std::string text = "A Subtitle";
    bg::Color color{1, 1, 1, 1};

    static void Describe(bg::RecordBuilder<SubtitleClipData>& r) {
        r.Field("text", &SubtitleClipData::text).Field("color", &SubtitleClipData::color);
    }
};
