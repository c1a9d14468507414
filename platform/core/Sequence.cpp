/*
 * Creates the waits a sequence can suspend on and manages who owns a coroutine frame. Each wait is
 * stamped with the current frame, and timed ones with an absolute clock value: WaitSeconds(0.5f)
 * at scaled clock 2.0 ends at 2.5. The awaiter then copies it into the promise, where the runner
 * polls it.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace bg {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        // The frame held so far is freed first, or it would leak. Without the self-check, a
        // self-move would destroy the frame and keep its dangling handle.
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (m_handle)
        m_handle.destroy();
}

SequenceAwaiter NextFrame() {
    return {SequenceWait{SequenceWait::Kind::NextFrame, Time::FrameCount(), 0, {}}};
}

SequenceAwaiter WaitSeconds(float seconds) {
    return {SequenceWait{
        SequenceWait::Kind::ScaledSeconds, Time::FrameCount(), Time::ScaledClock() + seconds, {}}};
}

SequenceAwaiter WaitRealtime(float seconds) {
    return {SequenceWait{
        SequenceWait::Kind::RealSeconds, Time::FrameCount(), Time::RealtimeSinceStart() + seconds, {}}};
}

SequenceAwaiter WaitUntil(std::function<bool()> predicate) {
    return {SequenceWait{SequenceWait::Kind::Until, Time::FrameCount(), 0, std::move(predicate)}};
}

bool SequenceHandle::Running() const {
    // With no engine running, nothing is.
    Engine* engine = Engine::Current();
    // Id 0 belongs to a default-made handle; the runner's ids start at 1.
    return m_id != 0 && engine && engine->Sequences().IsRunning(m_id);
}

} // namespace bg
