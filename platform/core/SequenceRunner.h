#pragma once

#include "platform/core/Sequence.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class Behaviour;

/// Runs the sequences and delayed calls of every behaviour, in start order, once per frame.
/// Behaviour's StartSequence / InvokeLater family is the public face of this class.
class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    /// Runs the body at once up to its first wait and returns a handle to it.
    SequenceHandle Start(Behaviour& owner, std::string name, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopNamed(const Behaviour& owner, std::string_view name);
    /// Ends every sequence and (when `includeDelayedCalls`) every delayed call of the owner.
    void StopAll(const Behaviour& owner, bool includeDelayedCalls);
    bool IsRunning(std::uint64_t id) const;

    void Invoke(Behaviour& owner, std::string name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(const Behaviour& owner, std::string_view name);
    bool IsInvoking(const Behaviour& owner, std::string_view name) const;

    /// Frame step 5: resume every sequence whose wait is over, then run due delayed calls.
    void ResumeDue();

private:
    struct Entry {
        std::uint64_t id;
        Behaviour* owner;
        std::string name;
        Sequence::Handle coroutine;
        bool stopped = false;
        bool running = false; ///< inside resume(): destroying the frame must wait
    };
    struct DelayedCall {
        Behaviour* owner;
        std::string name;
        double due;
        std::uint64_t startFrame;
        std::function<void()> call;
        bool cancelled = false;
    };

    void Resume(std::size_t index);
    static bool IsDue(const SequenceWait& wait);
    void Compact();

    std::vector<Entry> m_entries; // in start order, so ids ascend
    std::vector<DelayedCall> m_calls;
    std::uint64_t m_nextId = 1;
    int m_passDepth = 0;
};

} // namespace bg
