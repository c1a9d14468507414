#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace bg {

/// The simulated SDKs' events, delivered on the main thread by the frame loop (SdkSystem): each
/// after its delay in real time, never in the frame it was posted, in order of due time and then
/// of posting.
class SdkEventQueue {
public:
    /// Queues `event` to run once `delaySeconds` of real time have passed (0: at the next delivery).
    void Post(double delaySeconds, std::function<void()> event);
    /// Runs every event that is due now, each behind the engine's handler boundary (a completion
    /// wrapped by its owner is reported against the owner). Events posted while delivering wait
    /// for a later frame.
    void DeliverDue();

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::uint64_t frame;
        std::function<void()> event;
    };

    std::vector<Entry> m_entries;
    std::uint64_t m_nextOrder = 0;
};

} // namespace bg
