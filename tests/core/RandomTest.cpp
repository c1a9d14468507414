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

TEST(RandomTest, TheSameSeedReplaysTheSameDraws) {
    Random::Seed(42);
    const int a = Random::Range(0, 1000000);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

} // namespace
} // namespace bg
