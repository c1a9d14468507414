#pragma once

namespace bg {

/// One track of a built timeline: the copies of its clips' data and its mixer. Made by
/// TimelineTrack::Build and owned by the Timeline that plays it.
class TrackPlayback {
public:
    virtual ~TrackPlayback() = default;
    /// Weighs the clips at `time` and lets the mixer apply them.
    virtual void Evaluate(double time) = 0;
    /// Tells the mixer the timeline paused.
    virtual void Pause() = 0;
    /// Tells the mixer the built timeline ends; call once, last.
    virtual void Destroy() = 0;
};

} // namespace bg
