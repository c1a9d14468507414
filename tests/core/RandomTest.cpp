#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace bg {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(Random::Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its start";
}

// The draws are the game's own arithmetic on the standard engine, so a seed replays one run in
// every build, whatever its C++ library: these values hold on the desktop and in the browser.
TEST(RandomTest, ASeedGivesTheSameDrawsWithEveryCppLibrary) {
    Random::Seed(1);
    const int ints[] = {Random::Range(0, 10), Random::Range(-5, 5), Random::Range(0, 1000000)};
    const float real = Random::Range(2.0f, 4.0f);
    EXPECT_EQ(ints[0], 8);
    EXPECT_EQ(ints[1], -3);
    EXPECT_EQ(ints[2], 659930);
    EXPECT_FLOAT_EQ(real, 2.0420485f);
}

TEST(RandomTest, FloatRangesStayWithinTheirBounds) {
    Random::Seed(3);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(Random::Range(1.0f, 1.0f), 1.0f) << "an empty range gives its start";
}

TEST(RandomTest, TheSameSeedReplaysTheSameDraws) {
    Random::Seed(42);
    const int a = Random::Range(0, 1000000);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

} // namespace
} // namespace bg
