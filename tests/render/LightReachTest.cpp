#include "platform/render/LightReach.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace bg::test {
namespace {

// A 100 x 100 view from 20 m up, looking straight down at a floor slab 40 m wide around the origin.
const PixelRect kView{0, 0, 100, 100};
const Matrix4 kLookingDown = glm::perspective(glm::radians(90.0f), 1.0f, 0.3f, 100.0f) *
                             glm::lookAt(Vector3(0, 20, 0), Vector3(0), Vector3(0, 0, 1));
const Vector3 kFloorCentre(0, 0, 0), kFloorExtent(20, 0.01f, 20);

TEST(LightReachTest, TheFloorIsLitOnlyAroundAPool) {
    struct Case {
        const char* what;
        LightReach light;
        bool lit;
    } cases[] = {
        {"a narrow spot straight down from 10 m",
         {{0, 10, 0}, {0, -1, 0}, 30, std::cos(glm::radians(15.0f))},
         true},
        {"the same spot shining up", {{0, 10, 0}, {0, 1, 0}, 30, std::cos(glm::radians(15.0f))}, false},
        {"a spot whose range ends above the floor",
         {{0, 10, 0}, {0, -1, 0}, 8, std::cos(glm::radians(15.0f))},
         false},
        {"a point light 5 m up with a 6 m range", {{0, 5, 0}, {0, -1, 0}, 6, -2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PixelRect> r = c.light.OnScreen(kFloorCentre, kFloorExtent, kLookingDown, kView);
        ASSERT_EQ(r.has_value(), c.lit);
        if (!r)
            continue;
        EXPECT_TRUE(kView.Contains(*r));
        EXPECT_TRUE(r->Contains({49, 49, 51, 51})) << "the pool under the light";
        EXPECT_FALSE(r->Contains({0, 0, 10, 10})) << "a floor corner the light cannot reach";
    }
}

TEST(LightReachTest, ThePoolBoundsHoldTheWholeCone) {
    // A 15-degree cone from 10 m up meets the floor within 2.68 m of its foot: the floor's pixels
    // span 40 m, 2.5 pixels a metre, so the pool spans about 13 pixels around the middle.
    const LightReach spot({0, 10, 0}, {0, -1, 0}, 30, std::cos(glm::radians(15.0f)));
    const std::optional<PixelRect> r = spot.OnScreen(kFloorCentre, kFloorExtent, kLookingDown, kView);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Contains({44, 44, 56, 56}));
    EXPECT_TRUE(PixelRect({40, 40, 60, 60}).Contains(*r)) << "not much past the cone";
}

TEST(LightReachTest, AReachBehindTheEyeTakesTheWholeView) {
    const LightReach wide({0, 25, 0}, {0, -1, 0}, 40, -2); // a point light over the camera
    EXPECT_EQ(wide.OnScreen(kFloorCentre, Vector3(20, 30, 20), kLookingDown, kView), kView);
}

} // namespace
} // namespace bg::test
