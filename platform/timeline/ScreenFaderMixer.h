#pragma once

#include "platform/timeline/ScreenFaderClip.h"
#include "platform/timeline/TrackMixer.h"
#include "platform/ui/Image.h"

#include <optional>

namespace bg {

/// Blends the image's colour with the one it had when the track first played, and gives that
/// back when the built timeline is destroyed.
class ScreenFaderMixer : public TrackMixer<ScreenFaderClip, Image> {
public:
    /// Each evaluated frame; an unbound track does nothing.
    void ProcessFrame(Image* image, Inputs inputs) override;
    /// Restores the image's own colour, if it was ever driven and still exists.
    void OnDestroy(Image* image) override;

private:
    std::optional<Color> m_original;
};

} // namespace bg
