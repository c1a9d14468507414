#pragma once

#include <cstddef>
#include <vector>

namespace bg {

/// Where a clip sits on its track, in seconds of timeline time. The ease ramps and the
/// extrapolation flags are only set from scene data on clips whose data declares the capability
/// (ClipCaps); left at their defaults they give weight 1 over [start, start + duration) and 0
/// elsewhere.
struct ClipTiming {
    float start = 0;
    float duration = 1;
    float easeIn = 0;  ///< weight ramps linearly from 0 to 1 over the clip's first easeIn seconds
    float easeOut = 0; ///< and back to 0 over its last easeOut seconds
    bool extrapolateBefore = false; ///< plays on, at its first weight, in the gap before it
    bool extrapolateAfter = false;  ///< plays on, at its last weight, in the gap after it
};

/// A clip's part in the mix at one moment.
struct ClipSample {
    float weight = 0;
    bool playing = false;
};

/// The clips of one track, weighed at any timeline time. An extrapolating clip plays through the
/// gap to its neighbour on the track (or to the start or end of the timeline), never over
/// another clip.
class ClipSchedule {
public:
    explicit ClipSchedule(std::vector<ClipTiming> clips);

    /// The weight of clip `index` (in track order) at `time`, and whether it plays then.
    ClipSample Sample(std::size_t index, double time) const;
    std::size_t Count() const { return m_spans.size(); }

private:
    struct Span {
        ClipTiming timing;
        double from; ///< where it starts playing, extrapolation included
        double to;   ///< where it stops playing, extrapolation included
    };
    std::vector<Span> m_spans;
};

} // namespace bg
