/*
 * Checks that ProgramLauncher starts a program without waiting for it, and that Reap counts those
 * still running.
 */
#include "platform/device/ProgramLauncher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace bg {
namespace {

TEST(ProgramLauncherTest, ReturnsAtOnceAndReapsEndedPrograms) {
    ProgramLauncher launcher;
    ASSERT_TRUE(launcher.Launch("sleep", {"0.3"}));
    // The 0.3 s sleep still runs; had Launch waited, this would be 0.
    EXPECT_EQ(launcher.Reap(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (launcher.Reap() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(launcher.Reap(), 0u);
}

} // namespace
} // namespace bg
