#include "story/IntroCameraGuide.h"

#include "platform/timeline/NavSurface.h"
#include "tests/support/GameSceneTest.h"
#include "tests/support/SceneTest.h"

#include <string>

namespace bg::test {
namespace {

float Yaw(const Transform& t) {
    const Vector3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// A level's shots: the start, looking north, and a stop 30 m east of it, looking south.
class IntroCameraGuideTest : public SceneTest {
protected:
    IntroCameraGuideTest() {
        Create("Sky").AddComponent<NavSurface>().size = {200, 200};
        camera = &Create("IntroCamera").AddComponent<NavAgent>();
        camera->speed = 30;
        camera->angularSpeed = 90;
        Shot("Start", {0, 0, 0}, 0);
        Shot("Stop", {30, 0, 0}, 180);
        level.SetActive(false);
        level.AddComponent<IntroCameraGuide>().camera = camera;
    }
    void Shot(const char* name, Vector3 at, float yaw) {
        Transform& t = Create(name, &level).GetTransform();
        t.SetPosition(at);
        t.SetLocalEulerAngles({0, yaw, 0});
    }

    SceneObject& level = Create("IntroPoints");
    NavAgent* camera = nullptr;
};

TEST_F(IntroCameraGuideTest, PutsTheCameraAtTheFirstShotAndTurnsItToEachShotItWaitsAt) {
    camera->GetTransform().SetPosition({-50, 0, 60}); // where the shared camera was left
    level.SetActive(true);
    Step();
    EXPECT_NEAR(glm::length(camera->GetTransform().Position()), 0, 1e-4f);
    EXPECT_NEAR(Yaw(camera->GetTransform()), 0, 1e-3f);

    camera->SetDestination({30, 0, 0});
    Simulate(1); // there, turned east as it flew
    EXPECT_FALSE(camera->HasPath());
    Simulate(1.1f); // 90 degrees a second, on round to the stop's south
    EXPECT_NEAR(std::abs(Yaw(camera->GetTransform())), 180, 1);

    camera->SetDestination({30, 0, 40}); // no shot there
    Simulate(2);
    const float flown = Yaw(camera->GetTransform());
    Simulate(1);
    EXPECT_EQ(Yaw(camera->GetTransform()), flown) << "it keeps the heading it flew in";
}

// The level scene shares one intro camera among its levels; the chosen level's shots place it.
class IntroCameraInLevelTest : public GameSceneTest {};

TEST_F(IntroCameraInLevelTest, EachLevelsIntroStartsAtItsOwnFirstShot) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        Load("Level", {.level = level});
        Step();
        const Transform& shot =
            At("Levels/Level" + std::to_string(level) + "/IntroPoints/Shot0_start").GetTransform();
        const Transform& camera = At("CutScenes/IntroContent/IntroCamera").GetTransform();
        EXPECT_NEAR(glm::length(camera.Position() - shot.Position()), 0, 0.5f);
        EXPECT_GT(glm::dot(camera.Forward(), shot.Forward()), 0.999f) << "it faces the shot's way";
    }
}

} // namespace
} // namespace bg::test
