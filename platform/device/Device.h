#pragma once
// The game's view of the device: local clock, network, memory, URL opening, quitting and display
// settings. Every reading can be faked, for tests and for the automation console.

#include "platform/core/EngineSystem.h"
#include "platform/device/ProgramLauncher.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

/// An engine system without frame work: each engine (the game's, a test's) has its own, fakes
/// included, so nothing faked outlives it.
class Device : public EngineSystem {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr int kSystemSleep = -2;
    static constexpr int kNeverSleep = -1;
    static constexpr int kDefaultFrameRate = -1;

    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// The running engine's device; throws when no engine runs or it has none.
    static Device& Current();

    /// Local date and time in 100 ns ticks since 0001-01-01 00:00 local time.
    std::int64_t NowTicks() const;
    /// Moves the clock by `seconds` (negative moves it back); moves the pinned time when pinned.
    void AdvanceClock(double seconds);
    /// Pins the clock at `ticks`; AdvanceClock still moves it.
    void SetClockTicks(std::int64_t ticks);

    /// True when a non-loopback interface with an address is up and running, or the faked value.
    bool NetworkReachable() const;
    void FakeNetwork(bool reachable);

    /// Total physical memory in MiB, or the faked value.
    int SystemMemoryMB() const;
    void FakeSystemMemoryMB(int mb);

    /// Opens an http:// or https:// URL with the opener; refuses (false) anything else. Returns the
    /// opener's result for accepted URLs.
    bool OpenURL(std::string_view url);
    /// Replaces the desktop opener (xdg-open); an empty function restores it.
    void SetUrlOpener(std::function<bool(const std::string&)> opener);
    /// Every URL OpenURL accepted, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }

    /// Asks the main loop to end.
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    /// Screen sleep timeout: kNeverSleep, kSystemSleep or seconds. Only stored; windowing reads it.
    void SetSleepTimeout(int value) { m_sleepTimeout = value; }
    int SleepTimeout() const { return m_sleepTimeout; }

    /// Target frames per second; kDefaultFrameRate means unlimited or the platform's default.
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    int TargetFrameRate() const { return m_targetFrameRate; }

private:
    std::int64_t m_clockOffset = 0;
    std::optional<std::int64_t> m_pinnedTicks;
    std::optional<bool> m_fakeNetwork;
    std::optional<int> m_fakeMemoryMB;
    std::function<bool(const std::string&)> m_urlOpener;
    std::vector<std::string> m_openedUrls;
    ProgramLauncher m_launcher;
    bool m_quitRequested = false;
    int m_sleepTimeout = kSystemSleep;
    int m_targetFrameRate = kDefaultFrameRate;
};

} // namespace bg
