#pragma once

#include "platform/core/Component.h"
#include "platform/timeline/TrackPlayback.h"

#include <memory>

namespace bg {

/// A track of the Timeline on the same object: a kind of clip data, a bound object and a mixer
/// (see Track.h). The Timeline plays the enabled tracks of its object in attach order.
class TimelineTrack : public Component {
public:
    /// A new playback of this track with fresh copies of its clips' data and a new mixer.
    virtual std::unique_ptr<TrackPlayback> Build() const = 0;
    /// Where its latest clip ends, in seconds of timeline time; 0 without clips.
    virtual double End() const = 0;
};

} // namespace bg
