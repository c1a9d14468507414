#pragma once

#include "platform/core/Registry.h"
#include "platform/timeline/ClipSchedule.h"

namespace bg {

/// What a kind of clip data lets its clips do; a clip data type declares
/// `static constexpr ClipCaps kCaps`. Without blending a clip has no ease ramps, without
/// extrapolation it plays only within its own time range; scene data naming the missing fields
/// fails to load.
struct ClipCaps {
    bool blending = false;
    bool extrapolation = false;
};

/// One clip of a track: its place in time and its data template. `Data` is a described record
/// with `kCaps` and a `CreatePlayable()` that makes the copy a built timeline plays.
template <typename Data> struct TimelineClip : ClipTiming {
    Data data;

    static void Describe(RecordBuilder<TimelineClip>& r) {
        r.Field("start", &TimelineClip::start).Field("duration", &TimelineClip::duration);
        if constexpr (Data::kCaps.blending)
            r.Field("easeIn", &TimelineClip::easeIn).Field("easeOut", &TimelineClip::easeOut);
        if constexpr (Data::kCaps.extrapolation)
            r.Field("extrapolateBefore", &TimelineClip::extrapolateBefore)
                .Field("extrapolateAfter", &TimelineClip::extrapolateAfter);
        r.Field("data", &TimelineClip::data);
    }
};

} // namespace bg
