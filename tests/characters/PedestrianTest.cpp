/*
 * Exercises pedestrians from spawn to removal. A waypoint's spawn call places a copy of one of the
 * manager's templates at the waypoint's position and facing, with the next waypoint of the chain
 * as its target, and simulated frames then move and turn the copy. The manager's count of spawned
 * pedestrians ties the cases together: it rises with a spawn, falls with a removal and is held
 * against a cap. Chains are built from the far end backwards, because a waypoint is handed its
 * successor when it is made.
 */
#include "characters/Pedestrian.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/Waypoint.h"
#include "platform/core/Log.h"
#include "tests/characters/CharacterTest.h"

#include <gmock/gmock.h>

#include <map>

namespace bg::test {
namespace {

using ::testing::ElementsAre;
using PedestrianTest = CharacterTest;

// The 90 degree yaw turns the waypoint's forward axis from +Z to +X, while W2 lies at (0, 0, 10),
// up and to the left. The copy must therefore start with the waypoint's own facing rather than one
// aimed at its target. The target is the scene object that owns the next waypoint, not the
// component.
TEST_F(PedestrianTest, AWaypointSpawnsACopyHeadingForTheNextPointOfItsChain) {
    PedestrianSystemManager& manager = Manager();
    Waypoint& second = MakeWaypoint("W2", Vector3(0, 0, 10), manager);
    Waypoint& first = MakeWaypoint("W1", Vector3(4, 0, 2), manager, &second);
    first.GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    first.Instatiate_Pedestrian();

    const auto spawned = Pedestrians();
    ASSERT_EQ(spawned.size(), 1u);
    const Transform& t = spawned[0]->GetTransform();
    EXPECT_EQ(t.Position(), Vector3(4, 0, 2));
    EXPECT_GT(glm::dot(t.Forward(), Vector3(1, 0, 0)), 0.9999f);
    EXPECT_EQ(Walker(*spawned[0]).target.Get(), &second.Owner());
    EXPECT_EQ(manager.curPedestiansSpawned, 1);
}

// With a cap of 2, the first two calls spawn and the third is turned away, so both the scene and
// the counter stay at 2. The refusal is visible only through the log text.
TEST_F(PedestrianTest, AtTheCapSpawningIsRefusedWithFull) {
    PedestrianSystemManager& manager = Manager(2);
    Waypoint& waypoint = MakeWaypoint("W", Vector3(0), manager);
    for (int i = 0; i < 3; ++i)
        waypoint.Instatiate_Pedestrian();
    EXPECT_EQ(Pedestrians().size(), 2u);
    EXPECT_EQ(manager.curPedestiansSpawned, 2);
    EXPECT_TRUE(Log::Contains("FULL"));
}

// An empty template list is a quiet no-op: the counter must not rise for a pedestrian that was not
// made, and no error may be logged.
TEST_F(PedestrianTest, AManagerWithoutTemplatesSpawnsNothing) {
    PedestrianSystemManager& manager = Manager();
    manager.pedestrians.clear();
    MakeWaypoint("W", Vector3(0), manager).Instatiate_Pedestrian();
    EXPECT_TRUE(Pedestrians().empty());
    EXPECT_EQ(manager.curPedestiansSpawned, 0);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

// Without a target there is nothing to turn toward, so the walker keeps its spawn facing.
TEST_F(PedestrianTest, TheLastPointOfAChainSpawnsAPedestrianWithoutTargetThatWalksStraightOn) {
    PedestrianSystemManager& manager = Manager();
    Waypoint& last = MakeWaypoint("End", Vector3(0), manager);
    last.GetTransform().SetEulerAngles(Vector3(0, 45, 0));
    last.Instatiate_Pedestrian();
    SceneObject& pedestrian = *Pedestrians().at(0);
    EXPECT_FALSE(Walker(pedestrian).target);
    const Quaternion facing = pedestrian.GetTransform().Rotation();
    Simulate(2);
    // At 1.2 units a second for two seconds the walker covers 2.4 units. With a yaw of 45 degrees
    // that is about 1.7 along X and 1.7 along Z.
    const Vector3 expected = facing * Vector3(0, 0, 1) * (1.2f * 2);
    EXPECT_LT(glm::distance(pedestrian.GetTransform().Position(), expected), 1e-3f);
    // A quaternion and its negation describe the same rotation, so the absolute value of the dot
    // product is compared.
    EXPECT_GT(std::abs(glm::dot(pedestrian.GetTransform().Rotation(), facing)), 0.99999f);
}

// The stray lies on the path and also leads to W3, so a walker that accepted any waypoint it
// touched would switch to W3 too early. At speed 5 the first 1.2 seconds reach z = 6, past the
// stray at 5 but short of W2 at 10. One more second reaches about 11, and only then may the target
// change.
TEST_F(PedestrianTest, APedestrianTakesTheNextTargetOnlyAtItsOwnTargetWaypoint) {
    PedestrianSystemManager& manager = Manager();
    Waypoint& third = MakeWaypoint("W3", Vector3(0, 0, 30), manager);
    Waypoint& second = MakeWaypoint("W2", Vector3(0, 0, 10), manager, &third);
    MakeWaypoint("Stray", Vector3(0, 0, 5), manager, &third);
    Waypoint& first = MakeWaypoint("W1", Vector3(0), manager, &second);
    first.Instatiate_Pedestrian();
    Pedestrian& walker = Walker(*Pedestrians().at(0));
    walker.walkSpeed = 5;
    Simulate(1.2f); // through the stray waypoint at 5 units
    EXPECT_EQ(walker.target.Get(), &second.Owner());
    Simulate(1);
    EXPECT_EQ(walker.target.Get(), &third.Owner());
}

TEST_F(PedestrianTest, AFastWalkerDoesNotStrideOverItsWaypoint) {
    PedestrianSystemManager& manager = Manager();
    Waypoint& third = MakeWaypoint("W3", Vector3(0, 0, 60), manager);
    // Two metres a frame: the frames put it a metre either side of W2, never within reach of it.
    Waypoint& second = MakeWaypoint("W2", Vector3(0, 0, 11), manager, &third);
    Waypoint& first = MakeWaypoint("W1", Vector3(0), manager, &second);
    first.Instatiate_Pedestrian();
    Pedestrian& walker = Walker(*Pedestrians().at(0));
    // Dividing by the frame length gives exactly 2 units a frame. The fifth frame ends near z = 10
    // and the sixth near 12, so W2 at 11 is passed within a single frame. A check of the distance
    // at frame ends alone could miss it.
    walker.walkSpeed = 2 / kDt;
    Step(6);
    EXPECT_GT(walker.GetTransform().Position().z, 11);
    EXPECT_EQ(walker.target.Get(), &third.Owner());
}

// The target is 8 units up, so facing it directly would tip the walker backwards. Only the
// horizontal part of the direction, (1, 0, 1) normalised, may steer it.
TEST_F(PedestrianTest, TheWalkerTurnsTowardItsTargetAboutTheVerticalOnly) {
    PedestrianSystemManager& manager = Manager();
    Waypoint& high = MakeWaypoint("High", Vector3(10, 8, 10), manager);
    Waypoint& start = MakeWaypoint("Start", Vector3(0), manager, &high);
    start.Instatiate_Pedestrian();
    SceneObject& pedestrian = *Pedestrians().at(0);
    // Standing still keeps the direction to the target constant, so the eight seconds test turning
    // alone.
    Walker(pedestrian).walkSpeed = 0;
    Simulate(8);
    const Transform& t = pedestrian.GetTransform();
    EXPECT_GT(t.Up().y, 0.9999f) << "no pitch toward the raised target";
    EXPECT_GT(glm::dot(t.Forward(), glm::normalize(Vector3(1, 0, 1))), 0.999f);
}

// Kind 0 gives MoveState 1 and covers 1 unit in a second, the walk speed; kind 1 gives MoveState 2
// and covers 3, the run speed. Different speeds make a mix-up show in the distance as well as in
// the animator.
TEST_F(PedestrianTest, TheTemplatesKindSetsTheMoveStateAndTheSpeedItWalksAt) {
    struct Case {
        int movementType;
        int moveState;
        float distance; // in one second, with walkSpeed 1 and runSpeed 3
    };
    for (const Case c : {Case{0, 1, 1}, Case{1, 2, 3}}) {
        SCOPED_TRACE(c.movementType);
        PedestrianSystemManager& manager = Manager(10, {&PedestrianTemplate(c.movementType, 1, 3)});
        MakeWaypoint("W", Vector3(0), manager).Instatiate_Pedestrian();
        SceneObject& pedestrian = *Pedestrians().at(0);
        Simulate(1);
        EXPECT_EQ(pedestrian.GetComponent<Animator>()->GetInteger("MoveState"), c.moveState);
        EXPECT_NEAR(pedestrian.GetTransform().Position().z, c.distance, 1e-3f);
        // The frame after Destroy completes the removal, so that at(0) in the next pass finds that
        // pass's pedestrian and not this one.
        Destroy(pedestrian);
        Step();
    }
}

// Two pedestrians are spawned so that a double decrement would show: the count must go from 2 to
// 1, not to 0. The object itself is checked after a frame, since destruction is deferred.
TEST_F(PedestrianTest, ARemovalRequestedTwiceActsOnce) {
    PedestrianSystemManager& manager = Manager();
    Waypoint& waypoint = MakeWaypoint("W", Vector3(0), manager);
    waypoint.Instatiate_Pedestrian();
    waypoint.Instatiate_Pedestrian();
    SceneObject& pedestrian = *Pedestrians().at(0);
    Walker(pedestrian).DestroyPedestrian(&manager);
    Walker(pedestrian).DestroyPedestrian(&manager);
    EXPECT_EQ(manager.curPedestiansSpawned, 1);
    Step();
    EXPECT_EQ(Pedestrians().size(), 1u);
}

// With three templates and 3000 draws, each is expected 1000 times. The standard deviation is
// about 26, so a margin of 120 leaves room for chance yet catches a template that is clearly
// favoured or neglected.
TEST_F(PedestrianTest, TheManagerPicksEachTemplateAboutEquallyOften) {
    PedestrianSystemManager& manager = Manager(10, {&BareTemplate(), &BareTemplate(), &BareTemplate()});
    std::map<const SceneObject*, int> picks;
    for (int i = 0; i < 3000; ++i)
        ++picks[manager.Get_Pedestrian().Get()];
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [pick, count] : picks) {
        EXPECT_NE(pick, nullptr);
        EXPECT_NEAR(count, 1000, 120);
    }
    // With nothing to choose from, the pick must come back as an empty reference.
    manager.pedestrians.clear();
    EXPECT_FALSE(manager.Get_Pedestrian());
}

// Gives the spawn mode tests a manager whose cap of 1000 lies far above the roughly 60 spawns they
// cause, so the cap cannot distort the counts.
class ManagerModeTest : public PedestrianTest {
protected:
    // Three waypoints 10 apart on X, each the end of its own chain.
    ManagerModeTest() : manager(Manager(1000, {&BareTemplate()})) {
        for (int i = 0; i < 3; ++i)
            manager.waypointObjects.push_back(
                &MakeWaypoint("W" + std::to_string(i), Vector3(10.0f * i, 0, 0), manager));
    }
    // Counts pedestrians by the X they stand at, which identifies the waypoint they came from. The
    // float keys are matched exactly, so this holds only while the copies stay at 0, 10 or 20 on
    // X.
    std::map<float, int> SpawnsByX() {
        std::map<float, int> out;
        for (SceneObject* p : Pedestrians())
            ++out[p->GetTransform().Position().x];
        return out;
    }
    PedestrianSystemManager& manager;
};

// The first spawn must come after a full delay: none at 0.45 seconds, one at 0.55. By about 30
// seconds there should be some 60, with a margin of 2 for frame timing. Split between the two
// waypoints that can be drawn, that is about 30 each, so more than 15 is a loose check that both
// are used.
TEST_F(ManagerModeTest, AutoSpawnsEveryDelayAtARandomWaypointButTheLast) {
    manager.spawnType = SpawnType::AUTO;
    manager.timeDelay = 0.5f;
    Simulate(0.45f);
    EXPECT_TRUE(Pedestrians().empty());
    Simulate(0.1f);
    EXPECT_EQ(Pedestrians().size(), 1u);
    Simulate(29.5f);
    const auto spawns = SpawnsByX();
    EXPECT_NEAR(manager.curPedestiansSpawned, 60, 2);
    EXPECT_EQ(spawns.count(20), 0u) << "the last waypoint is never drawn";
    EXPECT_GT(spawns.at(0), 15);
    EXPECT_GT(spawns.at(10), 15);
}

// The first ten seconds use the mode the manager starts with, and no pedestrian may appear
// although waypoints are listed. The second ten use AUTO with an empty list, where drawing a
// waypoint must be skipped without an error.
TEST_F(ManagerModeTest, SpawnerModeLeavesSpawningToTheZonesAndAnEmptyListSpawnsNothing) {
    Simulate(10);
    EXPECT_TRUE(Pedestrians().empty());
    manager.spawnType = SpawnType::AUTO;
    manager.waypointObjects.clear();
    Simulate(10);
    EXPECT_TRUE(Pedestrians().empty());
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

// Each added waypoint becomes a child of the manager, stands at the manager's position and is
// linked from the one before it, so the last has no successor. Removing the last must also clear
// the link that led to it.
TEST_F(PedestrianTest, TheAuthoringOperationsBuildAndTrimAChain) {
    PedestrianSystemManager& manager = Manager();
    SceneObject& holder = Templates();
    SceneObject& waypointTemplate = At("WaypointTemplate", Vector3(0), &holder);
    waypointTemplate.SetTag("Waypoint");
    waypointTemplate.AddComponent<Waypoint>();
    manager.waypoint = &waypointTemplate;
    manager.GetTransform().SetPosition(Vector3(5, 0, 5));
    for (int i = 0; i < 3; ++i)
        manager.AddWaypoint();
    ASSERT_EQ(manager.waypointObjects.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        Waypoint& w = *manager.waypointObjects[i];
        EXPECT_EQ(w.Owner().Parent(), &manager.Owner());
        EXPECT_EQ(w.manager.Get(), &manager);
        EXPECT_EQ(w.GetTransform().Position(), Vector3(5, 0, 5));
        EXPECT_EQ(w.nextWaypoint.Get(), i < 2 ? manager.waypointObjects[i + 1].Get() : nullptr);
    }
    SceneObject& last = manager.waypointObjects[2]->Owner();
    manager.RemoveLastWaypoint();
    EXPECT_TRUE(last.IsDestroyPending());
    EXPECT_FALSE(manager.waypointObjects[1]->nextWaypoint);
    // The removed waypoint is only pending destruction until a frame has run. Emptying the list
    // afterwards means the two entries counted below can come only from GetWaypoints.
    Step();
    manager.waypointObjects.clear();
    manager.GetWaypoints();
    EXPECT_EQ(manager.waypointObjects.size(), 2u);
}

} // namespace
} // namespace bg::test
