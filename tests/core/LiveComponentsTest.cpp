/*
 * Checks a filtered list of the components that are live in a given set of scenes. The fixture's
 * filter accepts Markers, and Ids() turns the list into their numbers, so a test can compare both
 * membership and order. One LiveComponents object is asked again after each change, so whatever it
 * keeps between calls has to follow switches, additions, removals and a change of scenes.
 */
#include "platform/core/LiveComponents.h"

#include "platform/core/Scene.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

struct Marker : Component {
    explicit Marker(int id = 0) : id(id) {}
    int id;
};
struct Other : Component {};

class LiveComponentsTest : public SceneTest {
protected:
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (Component* c : live.Of(scenes))
            ids.push_back(static_cast<Marker*>(c)->id);
        return ids;
    }
    // Points at the scene that is active when the fixture is built, so a test that replaced the
    // active scene would have to set this again.
    std::vector<Scene*> scenes{&engine.ActiveScene()};
    LiveComponents live{[](const Component& c) { return dynamic_cast<const Marker*>(&c) != nullptr; }};
};

TEST_F(LiveComponentsTest, PicksLiveOnesInDocumentOrder) {
    SceneObject& a = Create("A");
    a.AddComponent<Marker>(1);
    a.AddComponent<Other>();
    SceneObject& child = Create("Child", &a);
    child.AddComponent<Marker>(2);
    Create("B").AddComponent<Marker>(3).SetEnabled(false);
    SceneObject& hidden = Create("Hidden");
    hidden.AddComponent<Marker>(4);
    hidden.SetActive(false);
    EXPECT_THAT(Ids(), testing::ElementsAre(1, 2));
}

TEST_F(LiveComponentsTest, FollowsComponentsComingLiveGoingDormantAndDestroyed) {
    SceneObject& a = Create("A");
    Marker& first = a.AddComponent<Marker>(1);
    SceneObject& b = Create("B");
    b.AddComponent<Marker>(2);
    ASSERT_THAT(Ids(), testing::ElementsAre(1, 2));

    first.SetEnabled(false);
    EXPECT_THAT(Ids(), testing::ElementsAre(2)) << "disabled";
    first.SetEnabled(true);
    EXPECT_THAT(Ids(), testing::ElementsAre(1, 2)) << "enabled again";

    Create("C").AddComponent<Marker>(3);
    EXPECT_THAT(Ids(), testing::ElementsAre(1, 2, 3)) << "added";
    b.SetActive(false);
    EXPECT_THAT(Ids(), testing::ElementsAre(1, 3)) << "object deactivated";
    // Marker 2 became live last but returns to its place between 1 and 3: the order follows the
    // scene, not the time of activation.
    b.SetActive(true);
    EXPECT_THAT(Ids(), testing::ElementsAre(1, 2, 3)) << "object active again";

    Destroy(a);
    Step();
    EXPECT_THAT(Ids(), testing::ElementsAre(2, 3)) << "destroyed";
}

TEST_F(LiveComponentsTest, OtherScenesAreWalkedAnew) {
    Create("A").AddComponent<Marker>(1);
    ASSERT_THAT(Ids(), testing::ElementsAre(1));
    scenes = {&engine.KeptScene()};
    EXPECT_THAT(Ids(), testing::IsEmpty());
    scenes = {&engine.KeptScene(), &engine.ActiveScene()};
    EXPECT_THAT(Ids(), testing::ElementsAre(1));
}

} // namespace
} // namespace bg::test
