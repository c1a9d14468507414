#pragma once

#include "platform/timeline/Track.h"
#include "platform/ui/Text.h"
#include "story/SubtitleData.h"
#include "story/SubtitleMixer.h"

/// Shows timed subtitles in a UI Text.
class SubtitleTrack : public bg::Track<SubtitleData, bg::Text, SubtitleMixer> {};
