#include "platform/sdk/SdkEventQueue.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <iterator>

namespace bg {
namespace {
// Real time accumulates float frame lengths; a 0.5 s latency at 1/60 s per frame must end on
// frame 30 even when the sum lands a rounding error short (as timed sequences do).
constexpr double kClockTolerance = 1e-6;
} // namespace

void SdkEventQueue::Post(double delaySeconds, std::function<void()> event) {
    m_entries.push_back({Time::RealtimeSinceStart() + std::max(0.0, delaySeconds), m_nextOrder++,
                         Time::FrameCount(), std::move(event)});
}

void SdkEventQueue::DeliverDue() {
    const double now = Time::RealtimeSinceStart() + kClockTolerance;
    const std::uint64_t frame = Time::FrameCount();
    const auto due = [&](const Entry& e) { return e.frame < frame && e.due <= now; };
    const auto split =
        std::stable_partition(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return !due(e); });
    std::vector<Entry> ready(std::make_move_iterator(split), std::make_move_iterator(m_entries.end()));
    m_entries.erase(split, m_entries.end());
    std::sort(ready.begin(), ready.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Entry& e : ready)
        Lifecycle::Guarded("an SDK event", e.event);
}

} // namespace bg
