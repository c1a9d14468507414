/*
 * Checks the limits of the captured log: a bounded list of recent lines, and a memory of distinct
 * texts that still answers Contains() after a line has left that list. Log keeps its state
 * statically, so the fixture clears the capture around each test and puts the level back.
 * Written() also counts lines already dropped and serves as a mark, from which Contains() can
 * start looking.
 */
#include "platform/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace bg {
namespace {

class LogTest : public testing::Test {
protected:
    // Thousands of lines: standard error goes to a file meanwhile.
    void SetUp() override {
        testing::internal::CaptureStderr();
        Log::ClearCaptured();
    }
    void TearDown() override {
        Log::SetLevel(LogLevel::Info);
        Log::ClearCaptured();
        testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogTest, ALineRepeatedEveryFrameKeepsTheCaptureBounded) {
    Log::Info("Level started");
    for (int frame = 0; frame < 3 * static_cast<int>(Log::kRecentLines); ++frame)
        Log::Info("FULL");
    EXPECT_LE(Log::Captured().size(), Log::kRecentLines);
    EXPECT_GE(Log::Captured().size(), Log::kRecentLines / 2);
    EXPECT_EQ(Log::Written(), 3 * Log::kRecentLines + 1);
    EXPECT_EQ(Log::Captured().back().text, "FULL");
    EXPECT_TRUE(Log::Contains("Level started"))
        << "an early line is still known after it left the recent lines";
    // A repeated text must be known by its latest position, here the very last line.
    EXPECT_TRUE(Log::Contains("FULL", Log::Written() - 1));
    EXPECT_FALSE(Log::Contains("Level started", 1)) << "seen only before the mark";
}

TEST_F(LogTest, ManyDistinctTextsForgetTheOldestOnly) {
    for (std::size_t i = 0; i < 3 * Log::kDistinctTexts; ++i)
        Log::Info("line {}", i);
    EXPECT_FALSE(Log::Contains("line 0"));
    EXPECT_TRUE(Log::Contains(fmt::format("line {}", 3 * Log::kDistinctTexts - 1)));
    EXPECT_TRUE(Log::Contains(fmt::format("line {}", 3 * Log::kDistinctTexts - Log::kDistinctTexts / 2)));
}

TEST_F(LogTest, ContainsCountsFromTheMarkAndIgnoresDebugLines) {
    // Lets the debug line pass the level, so that its absence below is due to Contains() itself.
    Log::SetLevel(LogLevel::Debug);
    Log::Info("before");
    const std::size_t mark = Log::Written();
    Log::Write(LogLevel::Debug, "detail");
    Log::Warning("after");
    Log::Info("before");
    EXPECT_TRUE(Log::Contains("after", mark));
    EXPECT_TRUE(Log::Contains("before", mark)) << "logged again after the mark";
    EXPECT_FALSE(Log::Contains("detail"));
    EXPECT_FALSE(Log::Contains("after", mark + 3));
}

} // namespace
} // namespace bg
