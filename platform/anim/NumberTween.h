#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <functional>

namespace bg {

class Text;

/// Counts a UI text from one whole number to another, written with NumberCulture's grouping.
/// Runs as a sequence (named "NumberTween") of the behaviour that starts it, so it ends with
/// that behaviour's sequences, and counts scaled time: a time scale of 0 holds it.
class NumberTween {
public:
    NumberTween() = default;

    /// Shows `from` at once, then counts linearly to show `to` exactly `seconds` later, then runs
    /// `onComplete` once. With `seconds` <= 0 it shows `to` and completes at once. If `text` is
    /// destroyed first, the tween ends without completing.
    static NumberTween Start(Behaviour& owner, Text& text, int from, int to, float seconds,
                             std::function<void()> onComplete = {});

    /// Stops counting where it is; the completion action never runs. Safe on an ended tween.
    void Kill();
    /// True until the tween completed or was killed (or its owner's sequences ended).
    bool IsActive() const { return m_handle.Running(); }

private:
    static Sequence Count(Ref<Text> text, int from, int to, float seconds, std::function<void()> onComplete);

    Ref<Behaviour> m_owner;
    SequenceHandle m_handle;
};

} // namespace bg
