/*
 * Advances the clocks, fixed-step accumulator and frame count together; at time scale 0 only the
 * real clock and the count move.
 */
#include "platform/core/Time.h"

namespace bg {

void Time::BeginFrame(float unscaledDelta) {
    s.unscaledDelta = unscaledDelta;
    const double scaled = static_cast<double>(unscaledDelta) * TimeScale();
    s.scaledClock += scaled;
    s.realClock += unscaledDelta;
    s.fixedAccumulator += scaled;
    ++s.frame;
}

} // namespace bg
