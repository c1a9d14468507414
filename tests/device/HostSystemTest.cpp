// The desktop's host: the zone from TZ, and web pages opened by the desktop's own opener program.
#include "tests/device/DeviceFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace bg {
namespace {

using namespace device_test;
namespace fs = std::filesystem;

// Seconds east of UTC, as the C library sees the zone at this moment.
long CurrentUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

// A fresh directory, removed with all its contents when the object goes.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path() / "bg-device-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

TEST_F(DeviceTest, ClockIsLocalWallTimeInEveryZone) {
    // In TZ the sign counts westwards: -5:45 means 5 h 45 min ahead of UTC, +20,700 s, and 3:30
    // means 12,600 s behind.
    const struct {
        const char* tz;
        long utcOffset;
    } zones[] = {{"UTC0", 0}, {"<+0545>-5:45", 5 * 3600 + 45 * 60}, {"<-0330>3:30", -(3 * 3600 + 30 * 60)}};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.tz);
        ScopedEnv tz("TZ", zone.tz);
        // Proves that the C library took the zone, without which the clock check would say nothing
        // about it.
        ASSERT_EQ(CurrentUtcOffset(), zone.utcOffset);
        ExpectWallClock(0);
    }
}

TEST_F(DeviceTest, SystemOpenerGetsTheUrlAsOneLiteralArgument) {
    TempDir dir;
    const fs::path out = dir.Path() / "opened.txt";
    const fs::path partial = dir.Path() / "partial";
    const fs::path opener = dir.Path() / "xdg-open";
    // The script writes to another name and then renames, so opened.txt never appears half written
    // to the loop that waits for it.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << partial.string() << "' && mv '"
                          << partial.string() << "' '" << out.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    // The script's directory comes first to win over a real xdg-open; the system directories stay
    // because the script needs mv.
    ScopedEnv path("PATH", dir.Path().string() + ":/usr/bin:/bin");

    // Shell syntax a shell would act on; the opener must see it verbatim.
    const std::string url = "https://example.com/?a=1&b=$(touch${IFS}x);c='q'|`id`>y";
    ASSERT_TRUE(Device::Current().OpenURL(url));
    // The script may still be running when OpenURL returns, so wait for its file, at most 10 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    const std::string received((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(received, url);
}

TEST_F(DeviceTest, MissingSystemOpenerFailsWithWarning) {
    TempDir emptyDir;
    // Declared after the directory, so PATH is restored before the directory is removed.
    ScopedEnv path("PATH", emptyDir.Path().string());
    EXPECT_FALSE(Device::Current().OpenURL("https://example.com"));
    EXPECT_EQ(Log::Captured().back().level, LogLevel::Warning);
    EXPECT_NE(Log::Captured().back().text.find("xdg-open"), std::string::npos);
}

} // namespace
} // namespace bg
