#pragma once

#include "platform/timeline/TrackMixer.h"
#include "platform/ui/Text.h"
#include "story/SubtitleClipData.h"

/// Shows the subtitle of the clips past half weight: the text and colour of the last such clip,
/// with an alpha that rises from 0 at half weight to the clip's own at full weight (summed over
/// clips). With no clip past half weight the text is empty and transparent.
class SubtitleMixer : public bg::TrackMixer<SubtitleClipData, bg::Text> {
public:
    /// Each evaluated frame; an unbound track does nothing.
    void ProcessFrame(bg::Text* text, Inputs inputs) override;
};
