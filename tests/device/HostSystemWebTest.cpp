// The browser's host: the zone from the page; pages open in a new tab, which node has not.
#include "tests/device/DeviceFixture.h"

namespace bg {
namespace {

using namespace device_test;

// The browser's C library takes the zone from the page, never from TZ.
TEST_F(DeviceTest, ClockIsLocalWallTimeInThePagesZone) {
    ScopedEnv tz("TZ", "<+0545>-5:45");
    ExpectWallClock(0);
}

} // namespace
} // namespace bg
