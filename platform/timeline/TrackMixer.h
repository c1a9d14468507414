#pragma once

#include <span>

namespace bg {

/// One clip as its track's mixer sees it in a frame.
template <typename Data> struct MixerInput {
    float weight = 0;     ///< blend weight at the current time
    bool playing = false; ///< within its time range, or extrapolating
    Data data;            ///< this built timeline's own copy of the clip's data
};

/// Blends the clips of one track and applies the result to the track's bound object. A built
/// timeline makes one mixer per track; `bound` is null when the track is unbound, its target is
/// gone, or the kind binds nothing (`Target` void).
template <typename Data, typename Target> class TrackMixer {
public:
    using Inputs = std::span<MixerInput<Data>>;

    virtual ~TrackMixer() = default;
    /// Each evaluated frame, with every clip of the track in track order.
    virtual void ProcessFrame(Target* bound, Inputs inputs) = 0;
    /// The timeline paused, or stopped while playing.
    virtual void OnPause(Target* /*bound*/) {}
    /// The built timeline is being destroyed (stopped, ended, disabled or destroyed).
    virtual void OnDestroy(Target* /*bound*/) {}
};

} // namespace bg
