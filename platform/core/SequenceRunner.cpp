/*
 * Keeps coroutines and delayed calls in two lists and drives them from ResumeDue, which polls each
 * wait against Time's clocks and frame count. Start runs a new body at once through Resume, the
 * same path a due sequence takes later. Stopped or cancelled items are only marked, and Compact
 * erases them once no pass or body is under way, so indexes stay valid while bodies start or stop
 * others. Appending and order-preserving erasure keep the ids ascending, which the binary searches
 * rely on.
 */
#include "platform/core/SequenceRunner.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace bg {
namespace {
// Clocks accumulate float frame times; a wait of 0.5 s at 1/60 s per frame must end on frame 30
// even when the sum lands a rounding error short.
constexpr double kClockTolerance = 1e-6;
} // namespace

SequenceRunner::~SequenceRunner() {
    for (Entry& e : m_entries)
        if (e.coroutine)
            e.coroutine.destroy();
}

SequenceHandle SequenceRunner::Start(Behaviour& owner, std::string name, Sequence sequence) {
    const std::uint64_t id = m_nextId++;
    // The entry takes over the coroutine frame here, so the emptied Sequence parameter destroys
    // nothing when it goes out of scope.
    m_entries.push_back({id, &owner, std::move(name), sequence.Release()});
    // A body that ends before its first wait is already finished after this, and the returned
    // handle reads as ended from the start.
    Resume(m_entries.size() - 1);
    return SequenceHandle(id);
}

void SequenceRunner::Resume(std::size_t index) {
    Sequence::Handle h = m_entries[index].coroutine;
    Behaviour& owner = *m_entries[index].owner;
    m_entries[index].running = true;
    // The raised depth makes Compact return early, so `index` still names this entry when the body
    // comes back.
    ++m_passDepth;
    h.resume();
    --m_passDepth;
    Entry& e = m_entries[index]; // the vector may have grown while the body ran
    e.running = false;
    // A throw in the body does not leave resume(): the promise stores it, and it is reported here
    // against the owner and ends the sequence.
    if (auto error = std::exchange(h.promise().error, nullptr)) {
        Lifecycle::ReportFailure(owner, error);
        e.stopped = true;
    }
    // Stop only marks a sequence whose body is running, so its frame is freed here at the next
    // suspension. The entry's handle is cleared first so that nothing destroys the frame a second
    // time.
    if (h.done() || e.stopped) {
        e.stopped = true;
        e.coroutine = {};
        h.destroy();
    }
}

bool SequenceRunner::IsDue(const SequenceWait& wait) {
    // Puts even WaitSeconds(0) off to a later frame. It also holds back a sequence started during
    // the pass, which the loop in ResumeDue still reaches because it rereads the size.
    if (Time::FrameCount() <= wait.startFrame)
        return false;
    switch (wait.kind) {
    case SequenceWait::Kind::ScaledSeconds:
        // With `until` at 2.5, a clock of 2.4999995 already counts as due.
        return Time::ScaledClock() + kClockTolerance >= wait.until;
    case SequenceWait::Kind::RealSeconds:
        return Time::RealtimeSinceStart() + kClockTolerance >= wait.until;
    case SequenceWait::Kind::Until:
        return wait.predicate();
    default:
        return true;
    }
}

void SequenceRunner::ResumeDue() {
    ++m_passDepth;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.stopped)
            continue;
        bool due = false;
        Lifecycle::Guarded(*e.owner, [&] { due = IsDue(e.coroutine.promise().wait); });
        if (due)
            Resume(i);
    }
    const std::uint64_t frame = Time::FrameCount();
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        DelayedCall& c = m_calls[i];
        if (c.cancelled || frame <= c.startFrame || Time::ScaledClock() + kClockTolerance < c.due)
            continue;
        // Marked and moved out before it runs: the call may queue others and reallocate m_calls,
        // and it may queue itself again under the same name without this spent one counting in
        // IsInvoking.
        c.cancelled = true;
        auto call = std::move(c.call);
        Lifecycle::Guarded(*c.owner, call);
    }
    --m_passDepth;
    Compact();
}

void SequenceRunner::Compact() {
    if (m_passDepth > 0)
        return;
    std::erase_if(m_entries, [](const Entry& e) { return e.stopped && !e.running; });
    std::erase_if(m_calls, [](const DelayedCall& c) { return c.cancelled; });
}

void SequenceRunner::Stop(SequenceHandle handle) {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), handle.Id(),
                               [](const Entry& e, std::uint64_t id) { return e.id < id; });
    if (it == m_entries.end() || it->id != handle.Id() || it->stopped)
        return;
    it->stopped = true;
    if (!it->running) {
        it->coroutine.destroy();
        it->coroutine = {};
    }
}

void SequenceRunner::StopNamed(const Behaviour& owner, std::string_view name) {
    // Names need not be unique, so each match of this owner is stopped. Stop erases nothing, so
    // the walk skips no entry.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].owner == &owner && m_entries[i].name == name)
            Stop(SequenceHandle(m_entries[i].id));
}

void SequenceRunner::StopAll(const Behaviour& owner, bool includeDelayedCalls) {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].owner == &owner)
            Stop(SequenceHandle(m_entries[i].id));
    if (includeDelayedCalls)
        for (DelayedCall& c : m_calls)
            if (c.owner == &owner)
                c.cancelled = true;
}

bool SequenceRunner::IsRunning(std::uint64_t id) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                               [](const Entry& e, std::uint64_t v) { return e.id < v; });
    return it != m_entries.end() && it->id == id && !it->stopped;
}

void SequenceRunner::Invoke(Behaviour& owner, std::string name, float delaySeconds,
                            std::function<void()> call) {
    // The start frame holds back even a zero delay: queued in frame 10, the call runs in frame 11
    // at the earliest.
    m_calls.push_back(
        {&owner, std::move(name), Time::ScaledClock() + delaySeconds, Time::FrameCount(), std::move(call)});
}

void SequenceRunner::CancelInvoke(const Behaviour& owner, std::string_view name) {
    for (DelayedCall& c : m_calls)
        if (c.owner == &owner && c.name == name)
            c.cancelled = true;
}

bool SequenceRunner::IsInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner == &owner && c.name == name;
    });
}

} // namespace bg
