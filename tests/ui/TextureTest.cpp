#include "platform/ui/Texture.h"
#include "platform/ui/Textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bg::test {
namespace {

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
