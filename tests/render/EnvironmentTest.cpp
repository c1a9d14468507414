#include "platform/render/Environment.h"

#include "tests/support/SceneTest.h"

namespace bg::test {
namespace {

using EnvironmentTest = SceneTest;

// Who supplies the sky the renderer draws: the first environment on an active object, the
// active scene before the objects kept across loads.
TEST_F(EnvironmentTest, TheActiveSceneComesFirstAndInactiveObjectsAreSkipped) {
    EXPECT_EQ(Environment::Active(), nullptr) << "no environment anywhere";

    SceneObject& keptHolder = Create("KeptSky");
    Environment& kept = keptHolder.AddComponent<Environment>();
    engine.KeepAcrossLoads(keptHolder);
    EXPECT_EQ(Environment::Active(), &kept) << "the kept one when the scene has none";

    SceneObject& hidden = Create("HiddenSky");
    hidden.AddComponent<Environment>();
    hidden.SetActive(false);
    Environment& scene = Create("Sky").AddComponent<Environment>();
    Create("SecondSky").AddComponent<Environment>();
    EXPECT_EQ(Environment::Active(), &scene) << "the scene's first active one, before the kept one";

    scene.Owner().SetActive(false);
    EXPECT_NE(Environment::Active(), &scene);
    EXPECT_EQ(Environment::Active()->Owner().Name(), "SecondSky");
}

} // namespace
} // namespace bg::test
