#pragma once

#include "platform/core/Registry.h"
#include "platform/timeline/TimelineClip.h"
#include "story/SubtitleClipData.h"

/// One subtitle clip. It may blend with its neighbours and extrapolate before and after its range.
struct SubtitleData {
    static constexpr bg::ClipCaps kCaps{.blending = true, .extrapolation = true};

    SubtitleClipData subtitleData; ///< the template each built timeline copies

    /// The clip's playing instance: a copy of `subtitleData`.
    SubtitleClipData CreatePlayable() const { return subtitleData; }

    static void Describe(bg::RecordBuilder<SubtitleData>& r) {
        r.Field("subtitleData", &SubtitleData::subtitleData);
    }
};
