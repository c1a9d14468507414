#include "platform/device/Device.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace bg {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

constexpr std::int64_t kSecond = Device::kTicksPerSecond;

// Ticks for a local wall-clock moment, by calendar arithmetic alone.
std::int64_t CivilTicks(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    const days elapsed = sys_days{year{y} / month{mo} / day{d}} - sys_days{year{1} / January / 1};
    // days counts in a 32-bit int where long is 32 bits (WebAssembly): widen before the seconds.
    const std::int64_t dayCount = elapsed.count();
    return (((dayCount * 24 + h) * 60 + mi) * 60 + s) * kSecond;
}

// The C library's local wall time now, whole seconds.
std::int64_t WallClockTicks() {
    // Not std::time: glibc reads a coarse clock that can lag system_clock by a few milliseconds,
    // so a second boundary crossed between the two reads made the bounds miss.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return CivilTicks(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min, local.tm_sec);
}

[[maybe_unused]] long CurrentUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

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

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "bg-device-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::Current().ResetFakes();
        Log::ClearCaptured();
    }
    void TearDown() override { Device::Current().ResetFakes(); }

    // NowTicks lies within the wall-clock second(s) around the call, shifted by `shift`.
    static void ExpectWallClock(std::int64_t shift) {
        const std::int64_t before = WallClockTicks();
        const std::int64_t ticks = Device::Current().NowTicks();
        const std::int64_t after = WallClockTicks();
        EXPECT_GE(ticks, before + shift);
        EXPECT_LT(ticks, after + shift + kSecond);
    }
};

TEST_F(DeviceTest, ClockIsLocalWallTimeInEveryZone) {
#ifdef __EMSCRIPTEN__
    // The browser's C library takes the zone from the page, never from TZ.
    ScopedEnv tz("TZ", "<+0545>-5:45");
    ExpectWallClock(0);
#else
    const struct {
        const char* tz;
        long utcOffset;
    } zones[] = {{"UTC0", 0}, {"<+0545>-5:45", 5 * 3600 + 45 * 60}, {"<-0330>3:30", -(3 * 3600 + 30 * 60)}};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.tz);
        ScopedEnv tz("TZ", zone.tz);
        ASSERT_EQ(CurrentUtcOffset(), zone.utcOffset);
        ExpectWallClock(0);
    }
#endif
}

TEST_F(DeviceTest, ClockFakesShiftAndPinTime) {
    Device& device = Device::Current();
    device.AdvanceClock(3600);
    ExpectWallClock(3600 * kSecond);
    device.AdvanceClock(-7200.5);
    ExpectWallClock(-3600 * kSecond - kSecond / 2);

    const std::int64_t pinned = CivilTicks(2026, 12, 23);
    ASSERT_EQ(pinned, 639'335'808'000'000'000);
    device.SetClockTicks(pinned);
    EXPECT_EQ(device.NowTicks(), pinned);
    device.AdvanceClock(1.5);
    EXPECT_EQ(device.NowTicks(), pinned + 15'000'000);
    device.AdvanceClock(-86400);
    EXPECT_EQ(device.NowTicks(), CivilTicks(2026, 12, 22) + 15'000'000);

    device.ResetFakes();
    ExpectWallClock(0);
}

TEST_F(DeviceTest, OpensOnlyWebUrls) {
    const struct {
        std::string_view url;
        bool accepted;
    } cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"hTtP://example.com", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"", false},
        {"https://", false},
        {"http://", false},
        {"https:example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n", false},
        {"https://example.com\tx", false},
        {"https://example.com\x7f", false},
        {"https://example.com\0.evil"sv, false},
        {"/relative/path", false},
        {"example.com", false},
        {" https://example.com", false},
    };
    Device& device = Device::Current();
    std::vector<std::string> opened;
    device.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.url)));
        const std::size_t logMark = Log::Captured().size();
        EXPECT_EQ(device.OpenURL(c.url), c.accepted);
        if (c.accepted)
            expected.emplace_back(c.url);
        EXPECT_EQ(opened, expected);
        EXPECT_EQ(device.OpenedUrls(), expected);
        const std::string line =
            (c.accepted ? "Opening URL: " : "Refused to open URL: ") + std::string(c.url);
        EXPECT_TRUE(Log::Contains(line, logMark));
    }
}

TEST_F(DeviceTest, OpenerFailureIsReportedButRecorded) {
    Device& device = Device::Current();
    device.SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(device.OpenURL("https://example.com"));
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.com"});
}

#ifndef __EMSCRIPTEN__ // the browser opens a tab (ProgramLauncherWeb), with no program to run
TEST_F(DeviceTest, SystemOpenerGetsTheUrlAsOneLiteralArgument) {
    TempDir dir;
    const fs::path out = dir.Path() / "opened.txt";
    const fs::path partial = dir.Path() / "partial";
    const fs::path opener = dir.Path() / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << partial.string() << "' && mv '"
                          << partial.string() << "' '" << out.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ScopedEnv path("PATH", dir.Path().string() + ":/usr/bin:/bin");

    // Shell syntax a shell would act on; the opener must see it verbatim.
    const std::string url = "https://example.com/?a=1&b=$(touch${IFS}x);c='q'|`id`>y";
    ASSERT_TRUE(Device::Current().OpenURL(url));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    const std::string received((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(received, url);
}

TEST_F(DeviceTest, MissingSystemOpenerFailsWithWarning) {
    TempDir emptyDir;
    ScopedEnv path("PATH", emptyDir.Path().string());
    EXPECT_FALSE(Device::Current().OpenURL("https://example.com"));
    EXPECT_EQ(Log::Captured().back().level, LogLevel::Warning);
    EXPECT_NE(Log::Captured().back().text.find("xdg-open"), std::string::npos);
}
#endif

TEST_F(DeviceTest, ResetFakesRestoresTheRealDevice) {
    Device& device = Device::Current();
    const bool realNetwork = device.NetworkReachable();
    const int realMemory = device.SystemMemoryMB();
    EXPECT_GT(realMemory, 0);

    device.FakeNetwork(!realNetwork);
    device.FakeSystemMemoryMB(512);
    device.SetUrlOpener([](const std::string&) { return true; });
    device.OpenURL("https://example.com");
    device.Quit();
    device.SetSleepTimeout(Device::kNeverSleep);
    device.SetTargetFrameRate(30);
    EXPECT_EQ(device.NetworkReachable(), !realNetwork);
    EXPECT_EQ(device.SystemMemoryMB(), 512);
    EXPECT_TRUE(device.QuitRequested());

    device.ResetFakes();
    EXPECT_EQ(device.NetworkReachable(), realNetwork);
    EXPECT_EQ(device.SystemMemoryMB(), realMemory);
    EXPECT_TRUE(device.OpenedUrls().empty());
    EXPECT_FALSE(device.QuitRequested());
    EXPECT_EQ(device.SleepTimeout(), Device::kSystemSleep);
    EXPECT_EQ(device.TargetFrameRate(), Device::kDefaultFrameRate);
}

} // namespace
} // namespace bg
