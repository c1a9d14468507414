/*
 * Checks how a camera maps world points to viewport coordinates, where x and y have 0.5 at the
 * centre and z is the depth along the view. An unturned camera at the origin covers direction and
 * handedness, and a turned one covers the vertical field of view.
 */
#include "platform/render/Camera.h"

#include "tests/support/SceneTest.h"

namespace bg::test {
namespace {

using CameraTest = SceneTest;

TEST_F(CameraTest, LooksAlongPlusZWithPlusXOnTheRight) {
    Camera& cam = Create("Camera").AddComponent<Camera>();
    struct Case {
        Vector3 world;
        bool right, up;
    };
    const Case cases[] = {{{1, 0, 10}, true, false}, {{-1, 0, 10}, false, false}, {{0, 1, 10}, false, true}};
    for (const Case& c : cases) {
        const Vector3 v = cam.WorldToViewportPoint(c.world, 16.0f / 9);
        EXPECT_EQ(v.x > 0.5f, c.right);
        EXPECT_EQ(v.y > 0.5f, c.up);
        EXPECT_NEAR(v.z, 10, 1e-4f);
    }
    EXPECT_NEAR(cam.WorldToViewportPoint({0, 0, 5}, 1).x, 0.5f, 1e-5f);
    EXPECT_LT(cam.WorldToViewportPoint({0, 0, -5}, 1).z, 0) << "behind the camera";
}

TEST_F(CameraTest, FieldOfViewSpansTheViewportHeight) {
    SceneObject& o = Create("Camera");
    o.GetTransform().SetLocalEulerAngles({0, 90, 0}); // now looking along +X
    Camera& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 90;
    // At 90 degrees the half-height at depth 10 is 10 * tan(45) = 10, so a point 10 up lands on
    // the top edge.
    const Vector3 top = cam.WorldToViewportPoint({10, 10, 0}, 1); // 45 degrees up
    EXPECT_NEAR(top.y, 1, 1e-4f);
    EXPECT_NEAR(top.x, 0.5f, 1e-4f);
    const Vector3 right = cam.WorldToViewportPoint({10, 0, -10}, 1); // turned +90 about Y: -Z is right
    EXPECT_NEAR(right.x, 1, 1e-4f);
}

} // namespace
} // namespace bg::test
