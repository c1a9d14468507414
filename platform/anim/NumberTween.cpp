/*
 * Runs the count as a coroutine owned by a behaviour; the tween keeps the owner and handle so that
 * Kill can stop it. Each number is worked out from the time since the start, so uneven frames add
 * no drift.
 */
#include "platform/anim/NumberTween.h"

#include "platform/anim/NumberCulture.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace bg {
namespace {
// As the engine's own waits: a float frame length summed in double may fall a hair short.
constexpr double kClockTolerance = 1e-6;
} // namespace

NumberTween NumberTween::Start(Behaviour& owner, Text& text, int from, int to, float seconds,
                               std::function<void()> onComplete) {
    NumberTween tween;
    tween.m_owner = &owner;
    tween.m_handle =
        owner.StartSequence("NumberTween", Count(&text, from, to, seconds, std::move(onComplete)));
    return tween;
}

Sequence NumberTween::Count(Ref<Text> text, int from, int to, float seconds,
                            std::function<void()> onComplete) {
    const double start = Time::ScaledClock();
    for (;;) {
        if (!text)
            co_return;
        const double elapsed = Time::ScaledClock() - start;
        // Leaves before the division below, which therefore never sees a `seconds` of 0 or less.
        if (elapsed + kClockTolerance >= seconds)
            break;
        // Widened to double before subtracting, so distant ends cannot overflow an int.
        const double shown = from + (static_cast<double>(to) - from) * (elapsed / seconds);
        text->text = NumberCulture::Grouped(std::llround(shown));
        co_await NextFrame();
    }
    text->text = NumberCulture::Grouped(to);
    if (onComplete)
        onComplete();
}

void NumberTween::Kill() {
    if (Behaviour* owner = m_owner.Get())
        owner->StopSequence(m_handle);
}

} // namespace bg
