/*
 * Works out once, at construction, the span of time over which each clip of a track plays, then
 * answers weight queries against those spans. A query first tests the span, which includes its
 * start and excludes its end, and then clamps the time into the clip's own range. That clamp is
 * what makes a gap filled by extrapolation keep the weight the clip has at its nearer edge.
 */
#include "platform/timeline/ClipSchedule.h"

#include <algorithm>
#include <limits>

namespace bg {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

double End(const ClipTiming& c) {
    return static_cast<double>(c.start) + c.duration;
}

// The ease ramps at `time`, which lies within the clip (ends included).
float EaseWeight(const ClipTiming& c, double time) {
    const double fromStart = time - c.start;
    const double toEnd = End(c) - time;
    double weight = 1;
    if (c.easeIn > 0 && fromStart < c.easeIn)
        weight = fromStart / c.easeIn;
    // Where the ramps overlap the lower one wins: duration 2 with both eases 2, sampled 0.5 after
    // the start, gives min(0.25, 0.75) = 0.25.
    if (c.easeOut > 0 && toEnd < c.easeOut)
        weight = std::min(weight, toEnd / c.easeOut);
    return static_cast<float>(std::clamp(weight, 0.0, 1.0));
}

} // namespace

ClipSchedule::ClipSchedule(std::vector<ClipTiming> clips) {
    m_spans.reserve(clips.size());
    for (const ClipTiming& clip : clips) {
        Span span{clip, clip.start, End(clip)};
        if (clip.extrapolateBefore)
            span.from = -kForever;
        if (clip.extrapolateAfter)
            span.to = kForever;
        for (const ClipTiming& other : clips) {
            if (&other == &clip)
                continue;
            // The latest end at or before this clip's start bounds the gap: with clips at 0-2 and
            // 5-6, the second one's `from` rises from minus infinity to 2.
            if (clip.extrapolateBefore && End(other) <= clip.start)
                span.from = std::max(span.from, End(other));
            if (clip.extrapolateAfter && other.start >= End(clip))
                span.to = std::min(span.to, static_cast<double>(other.start));
        }
        m_spans.push_back(span);
    }
}

ClipSample ClipSchedule::Sample(std::size_t index, double time) const {
    const Span& s = m_spans.at(index);
    if (time < s.from || time >= s.to)
        return {};
    const double inside = std::clamp(time, static_cast<double>(s.timing.start), End(s.timing));
    return {EaseWeight(s.timing, inside), true};
}

} // namespace bg
