#include "platform/ui/Texture.h"
#include "platform/ui/Textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace bg::test {
namespace {

// Start-up paints textures on a helper thread while the main thread may read them first.
TEST(TextureTest, PaintedOnceWhenTwoThreadsReadItFirstTogether) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no threads";
#endif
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

TEST(TextureTest, FindGeneratedMakesEachGeneratorsTextureUnpainted) {
    // The library outlives the test: the generator shares the flag rather than pointing at it.
    auto painted = std::make_shared<bool>(false);
    Textures::AddGenerator("TestGenerated", [painted] {
        return std::make_shared<Texture>("TestGenerated", 1, 1, [painted] {
            *painted = true;
            return std::vector<std::uint8_t>(4, 0);
        });
    });
    const std::vector<std::shared_ptr<Texture>> generated = Textures::FindGenerated();
    const std::shared_ptr<Texture> found = Textures::Find("TestGenerated");
    EXPECT_NE(std::find(generated.begin(), generated.end(), found), generated.end());
    EXPECT_FALSE(*painted) << "painting waits for the first read";
    found->Pixels();
    EXPECT_TRUE(*painted);
}

} // namespace
} // namespace bg::test
