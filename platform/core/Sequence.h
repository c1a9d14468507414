#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the engine once per frame.
//
//   Sequence Door::OpenSlowly() {
//       animator->Play("DoorOpen");
//       co_await WaitSeconds(0.5f);
//       button->SetActive(true);
//   }
//   StartSequence("OpenSlowly", OpenSlowly());

#include "platform/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace bg {

/// What a suspended sequence waits for. A wait never ends in the frame it began.
struct SequenceWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    std::uint64_t startFrame = 0;
    double until = 0; ///< clock value (scaled or real seconds since start) at which the wait ends
    std::function<bool()> predicate;
};

/// The coroutine type of a timed sequence. Hand it to Behaviour::StartSequence; a Sequence that
/// is never started is destroyed unrun.
class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    /// Hands the coroutine over; the Sequence is empty afterwards.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Sequence(Handle h) : m_handle(h) {}
    Handle m_handle;
};

/// Awaitable that records a wait in the suspended sequence's promise.
struct SequenceAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's sequence pass.
SequenceAwaiter NextFrame();
/// Resumes in the first sequence pass at which `seconds` of scaled time have passed since the wait
/// began (never while the time scale is 0).
SequenceAwaiter WaitSeconds(float seconds);
/// As WaitSeconds, in unscaled real time.
SequenceAwaiter WaitRealtime(float seconds);
/// Resumes in the first sequence pass, from the next frame on, at which `predicate` is true.
SequenceAwaiter WaitUntil(std::function<bool()> predicate);

/// Names a started sequence; reads as ended once it finished or was stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::uint64_t id) : m_id(id) {}
    std::uint64_t Id() const { return m_id; }
    /// True while the sequence has not finished and has not been stopped.
    bool Running() const;

private:
    std::uint64_t m_id = 0;
};

} // namespace bg
