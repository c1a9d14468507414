#include "characters/HitBox.h"
#include "tests/characters/CharacterTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using HitBoxTest = CharacterTest;

TEST_F(HitBoxTest, TheReactionsHearEachTimeTheBusComesToTouchTheBoxAsAVolumeWouldHearIt) {
    SceneObject& figure = At("Figure", Vector3(0));
    figure.GetTransform().SetEulerAngles(Vector3(0, 90, 0)); // long along X, as the box's own Z
    HitBox& box = MakeHitBox(figure, Vector3(0.2f, 1.8f, 4), Vector3(0, 0.9f, 0));
    const RunOverLog& log = figure.AddComponent<RunOverLog>();
    SceneObject& bus = Bus(Vector3(0, 0, 30));
    const auto busAt = [&](const Vector3& at) {
        bus.GetTransform().SetPosition(at);
        RunSteps(3);
        return log.runsOver;
    };
    struct Case {
        const char* what;
        Vector3 busAt;
        int runsOver;
    };
    // The bus's solid box is 2.5 wide, 12 long: at x 3.2 its side reaches x 1.95, within the
    // figure's turned box (to x 2), though 3.2 is well beyond the box's own half width.
    for (const Case& c :
         {Case{"far", Vector3(0, 0, 30), 0}, Case{"on its turned end", Vector3(3.2f, 0, 0), 1},
          Case{"staying there", Vector3(3.2f, 0, 1), 1}, Case{"just off", Vector3(3.3f, 0, 0), 1},
          Case{"back on", Vector3(0), 2}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(busAt(c.busAt), c.runsOver);
    }

    busAt(Vector3(0, 0, 30));
    box.SetEnabled(false);
    EXPECT_EQ(busAt(Vector3(0)), 2) << "switched off, out of reach";
    box.SetEnabled(true);
    EXPECT_EQ(log.runsOver, 2) << "not until a step has looked";
    RunSteps(1);
    EXPECT_EQ(log.runsOver, 3) << "switched on under the bus";

    bus.SetActive(false); // the game paused with the bus on the figure
    RunSteps(3);
    bus.SetActive(true);
    RunSteps(2);
    EXPECT_EQ(log.runsOver, 4);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

} // namespace
} // namespace bg::test
