#pragma once

#include "platform/timeline/TextSwitcherMixer.h"
#include "platform/timeline/Track.h"

namespace bg {

/// Drives a UI Text: switches its text and blends its colour and font size.
class TextSwitcherTrack : public Track<TextSwitcherClip, Text, TextSwitcherMixer> {};

} // namespace bg
