#include "platform/ui/Texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace bg::test {
namespace {

// The warm-up paints textures on its thread while the main thread may read them first (the
// browser's build has no warm-up thread).
TEST(WarmUpTest, TexturePaintedOnceWhenTwoThreadsReadItFirstTogether) {
    std::atomic<int> paints{0};
    const Texture texture("Painted", 2, 2, [&paints] {
        ++paints;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the other reader arrives meanwhile
        return std::vector<std::uint8_t>(16, 7);
    });
    const std::uint8_t* seen[2] = {};
    std::thread helper([&] { seen[0] = texture.Pixels().data(); });
    seen[1] = texture.Pixels().data();
    helper.join();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(texture.Pixels(), std::vector<std::uint8_t>(16, 7));
}

} // namespace
} // namespace bg::test
