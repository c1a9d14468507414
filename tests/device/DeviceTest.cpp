/*
 * Checks the Device system through the fixture's engine: its clock, the URLs it agrees to open,
 * the record it keeps of them, and how Device::Current follows the engines. Fakes set on the
 * fixture's device stand in for the clock, the opener, the network and the memory size, so no web
 * page is opened. What the device logs is checked against the captured log, which the fixture
 * clears before each test.
 */
#include "tests/device/DeviceFixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bg {
namespace {

using namespace device_test;
using namespace std::string_view_literals;

TEST_F(DeviceTest, ClockFakesShiftAndPinTime) {
    device.AdvanceClock(3600);
    ExpectWallClock(3600 * kSecond);
    device.AdvanceClock(-7200.5);
    // Shifts add up, and may be negative or fractional: 3600 - 7200.5 = -3600.5 seconds, written
    // here in whole ticks.
    ExpectWallClock(-3600 * kSecond - kSecond / 2);

    const std::int64_t pinned = CivilTicks(2026, 12, 23);
    // Anchors CivilTicks to a fixed number: 739,972 days since the first of January of year 1,
    // times 86,400 seconds, times 10,000,000 ticks.
    ASSERT_EQ(pinned, 639'335'808'000'000'000);
    device.SetClockTicks(pinned);
    EXPECT_EQ(device.NowTicks(), pinned);
    // A pinned clock does not run on by itself, so exact equality holds; advancing moves the
    // pinned moment, here by 1.5 s = 15,000,000 ticks.
    device.AdvanceClock(1.5);
    EXPECT_EQ(device.NowTicks(), pinned + 15'000'000);
    device.AdvanceClock(-86400);
    EXPECT_EQ(device.NowTicks(), CivilTicks(2026, 12, 22) + 15'000'000);
}

TEST_F(DeviceTest, OpensOnlyWebUrls) {
    // The case with the embedded NUL needs its sv literal: made from a plain char pointer, the
    // view would end before the NUL and hold an acceptable URL.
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
    std::vector<std::string> opened;
    device.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Grows over the whole table, so each refused URL must also leave the earlier records
    // untouched.
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.url)));
        // Limits the search to what this case logs; a line from an earlier case cannot satisfy it.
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

// OpenURL passes on the opener's result, but an accepted URL is recorded even when the opener
// fails.
TEST_F(DeviceTest, OpenerFailureIsReportedButRecorded) {
    device.SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(device.OpenURL("https://example.com"));
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.com"});
}

TEST_F(DeviceTest, EachEngineHasItsOwnDeviceSoNoFakeOutlivesIt) {
    const bool realNetwork = device.NetworkReachable();
    const int realMemory = device.SystemMemoryMB();
    EXPECT_GT(realMemory, 0);
    EXPECT_EQ(&Device::Current(), &device);

    // Negating the host's own answer makes the fake differ from it on every machine.
    device.FakeNetwork(!realNetwork);
    device.FakeSystemMemoryMB(512);
    device.SetUrlOpener([](const std::string&) { return true; });
    device.OpenURL("https://example.com");
    device.Quit();
    device.SetSleepTimeout(Device::kNeverSleep);
    device.SetTargetFrameRate(30);
    {
        // The newer engine becomes the running one until the block ends; then Device::Current must
        // return to the fixture's device with its fakes intact.
        Engine next;
        const Device& fresh = next.AddSystem(std::make_unique<Device>());
        EXPECT_EQ(&Device::Current(), &fresh);
        EXPECT_EQ(fresh.NetworkReachable(), realNetwork);
        EXPECT_EQ(fresh.SystemMemoryMB(), realMemory);
        EXPECT_TRUE(fresh.OpenedUrls().empty());
        EXPECT_FALSE(fresh.QuitRequested());
        EXPECT_EQ(fresh.SleepTimeout(), Device::kSystemSleep);
        EXPECT_EQ(fresh.TargetFrameRate(), Device::kDefaultFrameRate);
    }
    EXPECT_EQ(&Device::Current(), &device);
    EXPECT_EQ(device.SystemMemoryMB(), 512);
    EXPECT_TRUE(device.QuitRequested());
}

TEST_F(DeviceTest, AnEngineWithoutADeviceSaysSo) {
    // Hides the fixture's engine, so Device::Current must throw and not fall back to the outer
    // engine's device.
    Engine bare;
    try {
        Device::Current();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "the running engine has no Device");
    }
}

} // namespace
} // namespace bg
