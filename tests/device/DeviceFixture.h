#pragma once
// The device tests' shared parts: the wall clock they compare with, and a fixture whose engine
// has a device of its own.

#include "platform/device/Device.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace bg::device_test {

constexpr std::int64_t kSecond = Device::kTicksPerSecond;

// Ticks for a local wall-clock moment, by calendar arithmetic alone.
inline std::int64_t CivilTicks(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    const days elapsed = sys_days{year{y} / month{mo} / day{d}} - sys_days{year{1} / January / 1};
    // days counts in a 32-bit int where long is 32 bits (WebAssembly): widen before the seconds.
    const std::int64_t dayCount = elapsed.count();
    return (((dayCount * 24 + h) * 60 + mi) * 60 + s) * kSecond;
}

// The C library's local wall time now, whole seconds.
inline std::int64_t WallClockTicks() {
    // Not std::time: glibc reads a coarse clock that can lag system_clock by a few milliseconds,
    // so a second boundary crossed between the two reads made the bounds miss.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return CivilTicks(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min, local.tm_sec);
}

// Sets an environment variable (and the C library's zone from TZ) while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
        tzset();
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
        tzset();
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCaptured(); }

    // NowTicks lies within the wall-clock second(s) around the call, shifted by `shift`.
    static void ExpectWallClock(std::int64_t shift) {
        const std::int64_t before = WallClockTicks();
        const std::int64_t ticks = Device::Current().NowTicks();
        const std::int64_t after = WallClockTicks();
        EXPECT_GE(ticks, before + shift);
        EXPECT_LT(ticks, after + shift + kSecond);
    }

    Engine engine;
    Device& device = engine.AddSystem(std::make_unique<Device>());
};

} // namespace bg::device_test
