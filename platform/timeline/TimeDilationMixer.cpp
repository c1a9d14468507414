/*
 * Writes the blend of the clips' time scales to the global one each frame; nothing is captured, so
 * pausing and destroying both write a plain 1.
 */
#include "platform/timeline/TimeDilationMixer.h"

#include "platform/core/Time.h"
#include "platform/timeline/Blend.h"

namespace bg {

void TimeDilationMixer::ProcessFrame(void*, Inputs inputs) {
    Time::SetTimeScale(BlendWithOriginal(inputs, &TimeDilationClip::timeScale, 1.0f));
}

void TimeDilationMixer::OnPause(void*) {
    Time::SetTimeScale(1);
}

void TimeDilationMixer::OnDestroy(void*) {
    Time::SetTimeScale(1);
}

} // namespace bg
