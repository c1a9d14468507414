#pragma once

#include "platform/timeline/TimeDilationClip.h"
#include "platform/timeline/TrackMixer.h"

namespace bg {

/// Sets the global time scale to the clips' blend with 1. Pausing, stopping or destroying the
/// built timeline sets it back to 1, whatever it was before.
class TimeDilationMixer : public TrackMixer<TimeDilationClip, void> {
public:
    /// Each evaluated frame.
    void ProcessFrame(void* unbound, Inputs inputs) override;
    /// Sets the time scale to 1.
    void OnPause(void* unbound) override;
    /// Sets the time scale to 1.
    void OnDestroy(void* unbound) override;
};

} // namespace bg
