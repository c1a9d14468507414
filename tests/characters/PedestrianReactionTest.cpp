/*
 * Exercises what pedestrians meet: the zone, which spawns at waypoints it comes to cover and
 * removes pedestrians who leave it, and the bus, which they stop for or are run over by. Tests
 * bring the zone or a moving body to them and run frames until the animator state, the zone's
 * waypoint list or the manager's count shows the outcome. The zone looks only a few times a second
 * and a replacement follows about a second later, so the waits are part of what is tested. The
 * count drops for those who leave the zone but not for those run over.
 */
#include "characters/PedestrianSpawner.h"
#include "level/GameManagr_ForBus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "tests/characters/CharacterTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace bg::test {
namespace {

using ::testing::ElementsAre;

class PedestrianReactionTest : public CharacterTest {
protected:
    PedestrianSpawner& Zone(PedestrianSystemManager& manager, const Vector3& at, const Vector3& size) {
        auto& zone = At("Zone", at).AddComponent<PedestrianSpawner>();
        zone.size = size;
        zone.pediSystemManager = &manager;
        return zone;
    }
    /// Spawns at a new end-of-chain waypoint facing `yawDegrees` and returns the pedestrian.
    SceneObject& SpawnAt(PedestrianSystemManager& manager, const Vector3& at, float yawDegrees = 0) {
        Waypoint& waypoint = MakeWaypoint("W", at, manager);
        waypoint.GetTransform().SetEulerAngles(Vector3(0, yawDegrees, 0));
        waypoint.Instatiate_Pedestrian();
        // Takes the last live pedestrian as the new one, so the spawn must have succeeded: with
        // the manager full and nobody alive, back() would be called on an empty vector.
        return *Pedestrians().back();
    }
    /// The level manager's death sound, as GameManagr_ForBus publishes it.
    AudioSource& DeathSound() {
        SceneObject& object = Create("GameManager");
        auto& manager = object.AddComponent<GameManagr_ForBus>();
        manager.SetEnabled(false); // its level start is not under test
        auto& sound = object.AddComponent<AudioSource>();
        sound.playOnAwake = false;
        sound.clip = std::make_shared<AudioClip>("death", "", 2.0);
        manager.DeathSound = &sound;
        // Set by hand because the manager is disabled. The pointer is static and would outlive the
        // test's scene, but CharacterTest clears it before and after each test.
        GameManagr_ForBus::Instance = &manager;
        return sound;
    }
    /// Runs frames until `done` holds; false after `seconds`.
    template <typename F> bool StepUntil(F done, float seconds = 10) {
        // Steps before it asks, so a condition that holds already still costs one frame. At 1/60
        // second a frame, the default 10 seconds allow about 600 tries.
        for (int frame = 0; frame < seconds / kDt; ++frame) {
            Step();
            if (done())
                return true;
        }
        return false;
    }
    // Wraps the pointers so that a whole list compares with inTriggerWaypoints, order included.
    std::vector<Ref<Waypoint>> Refs(std::initializer_list<Waypoint*> list) {
        return {list.begin(), list.end()};
    }
};

TEST_F(PedestrianReactionTest, TheZoneSpawnsAtTheWaypointsItCoversAndRemovesWhoWalksOut) {
    // With both speeds at 0 the pedestrians stay where they spawn, so only a move of the zone can
    // put one outside it.
    PedestrianSystemManager& manager = Manager(100, {&PedestrianTemplate(0, 0, 0)});
    // Made from the last to the first, since each waypoint is given the one after it.
    Waypoint& w2 = MakeWaypoint("W2", Vector3(0, 0, 30), manager);
    Waypoint& w1 = MakeWaypoint("W1", Vector3(0, 0, 20), manager, &w2);
    Waypoint& w0 = MakeWaypoint("W0", Vector3(0, 0, 10), manager, &w1);
    Box(At("Bench", Vector3(0, 0, 15)), Vector3(1), true); // untagged volumes change nothing
    // 12 long, the zone covers z 4 to 16 here, which holds W0 at 10 alone. Centred on 20 it covers
    // 14 to 26 and holds W1 alone; on 25 it covers 19 to 31 and holds W1 and W2.
    PedestrianSpawner& zone = Zone(manager, Vector3(0, 0, 10), Vector3(6, 4, 12));
    RunSteps(2);
    EXPECT_EQ(zone.inTriggerWaypoints, Refs({&w0}));
    ASSERT_EQ(Pedestrians().size(), 1u);
    EXPECT_EQ(Walker(*Pedestrians()[0]).target.Get(), &w1.Owner());

    // The zone moves on: at its next look, a few times a second, W0 and its pedestrian have
    // fallen behind and W1 comes in.
    zone.GetTransform().SetPosition(Vector3(0, 0, 20));
    RunSteps(2);
    EXPECT_EQ(Pedestrians().size(), 1u) << "not looked yet";
    Simulate(0.1f);
    EXPECT_EQ(zone.inTriggerWaypoints, Refs({&w1}));
    ASSERT_EQ(Pedestrians().size(), 1u);
    EXPECT_EQ(Pedestrians()[0]->GetTransform().Position(), Vector3(0, 0, 20)) << "W0's has gone";
    // W1's arrival added one and the removal of W0's pedestrian took one off.
    EXPECT_EQ(manager.curPedestiansSpawned, 1);
    Simulate(0.8f);
    EXPECT_EQ(Pedestrians().size(), 1u);
    // 0.9 seconds after the look began to be due there is no replacement, and at 1.1 there is: it
    // comes about a second after the removal.
    Simulate(0.2f);
    ASSERT_EQ(Pedestrians().size(), 2u) << "the replacement, at the one waypoint in the zone";
    for (SceneObject* p : Pedestrians())
        EXPECT_EQ(p->GetTransform().Position(), Vector3(0, 0, 20));

    zone.GetTransform().SetPosition(Vector3(0, 0, 25));
    Simulate(0.1f);
    EXPECT_EQ(zone.inTriggerWaypoints, Refs({&w1, &w2})) << "in order of entry";
    // One for W1's arrival, one for the replacement and one for W2's arrival; W1 stayed covered
    // and so did not spawn again.
    EXPECT_EQ(manager.curPedestiansSpawned, 3);
}

TEST_F(PedestrianReactionTest, ATurnedZoneCoversTheWaypointsInsideItsOwnBoxOnly) {
    PedestrianSystemManager& manager = Manager(100, {&BareTemplate()});
    Waypoint& ahead = MakeWaypoint("Ahead", Vector3(10, 0, 10), manager);
    MakeWaypoint("Beside", Vector3(10, 0, -10), manager); // within the zone's bounds, not its box
    Waypoint& behind = MakeWaypoint("Behind", Vector3(-12, 0, -12), manager);
    MakeWaypoint("Beyond", Vector3(16, 0, 16), manager);
    // Turned by 45 degrees, the box reaches 20 along the diagonal and 2 to each side of it. Ahead
    // lies 14.1 along it and Behind 17.0, both inside; Beyond lies 22.6 along it, past the end;
    // Beside lies 14.1 off to the side, though the box's upright bounds reach 15.6 along X and Z
    // and would include it.
    PedestrianSpawner& zone = Zone(manager, Vector3(0), Vector3(4, 4, 40));
    zone.GetTransform().SetEulerAngles(Vector3(0, 45, 0));
    RunSteps(2);
    EXPECT_EQ(zone.inTriggerWaypoints, Refs({&ahead, &behind}));
    EXPECT_EQ(manager.curPedestiansSpawned, 2);
}

TEST_F(PedestrianReactionTest, AReplacementGoesToTheOnlyWaypointOrToAnyButTheLastToEnter) {
    struct Case {
        int waypoints;
        std::vector<float> picked; // x of the waypoints replacements appear at
    };
    for (const Case& c : {Case{1, {0}}, Case{3, {0, 10}}}) {
        SCOPED_TRACE(c.waypoints);
        PedestrianSystemManager& manager = Manager(1000, {&BareTemplate()});
        // The zone hangs 50 above the waypoints, which are put into its list by hand. They never
        // enter it, so no spawn comes from an arrival and those counted below are replacements.
        PedestrianSpawner& zone = Zone(manager, Vector3(0, 50, 0), Vector3(1));
        for (int i = 0; i < c.waypoints; ++i)
            zone.inTriggerWaypoints.push_back(&MakeWaypoint("W", Vector3(10.0f * i, 0, 0), manager));
        // Each walk-out asks for its own replacement.
        std::vector<SceneObject*> leaving;
        for (int i = 0; i < 300; ++i) {
            SceneObject& walker = At("Leaving", Vector3(0, 50, 0));
            walker.SetTag("Pedestrian");
            walker.AddComponent<Pedestrian>();
            MakeHitBox(walker, Vector3(1));
            leaving.push_back(&walker);
        }
        // Gives the zone time to see all 300 inside, so that the move below is a walk-out.
        Simulate(0.1f);
        for (SceneObject* walker : leaving)
            walker->GetTransform().SetPosition(Vector3(0, -50, 0));
        // Long enough for the zone's next look and the second or so until the replacements.
        Simulate(1.2f);
        // The map is ordered by x, so `picked` comes out ascending like the expected list. Of
        // three waypoints at 0, 10 and 20, the one at 20 entered last and must not appear.
        std::map<float, int> byX;
        for (SceneObject* p : Pedestrians())
            ++byX[p->GetTransform().Position().x];
        std::vector<float> picked;
        int total = 0;
        for (const auto& [x, count] : byX) {
            picked.push_back(x);
            total += count;
        }
        EXPECT_EQ(picked, c.picked);
        // The leavers had x 0 as well, so any left alive would push the total over 300.
        EXPECT_EQ(total, 300);
        for (SceneObject* p : Pedestrians())
            Destroy(*p);
        Destroy(manager.Owner());
        Destroy(zone.Owner());
        Step();
    }
}

TEST_F(PedestrianReactionTest, RunOverPedestriansKeepCountingUntilEverySpawnIsFull) {
    AudioSource& deathSound = DeathSound();
    // Strolling across the road, so that the zone keeps them in sight.
    PedestrianSystemManager& manager = Manager(2, {&PedestrianTemplate(0, 0.05f, 0)});
    Waypoint& w0 = MakeWaypoint("W0", Vector3(0, 0, -5), manager);
    MakeWaypoint("W1", Vector3(0, 0, 5), manager);
    w0.GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    PedestrianSpawner& zone = Zone(manager, Vector3(0), Vector3(20, 4, 40));
    RunSteps(3);
    const auto live = Pedestrians();
    // Kept as references because these pedestrians are destroyed later on; `dead` tests the
    // reference before it reads the animator.
    const std::vector<Ref<SceneObject>> standing(live.begin(), live.end());
    ASSERT_EQ(standing.size(), 2u);
    ASSERT_EQ(manager.curPedestiansSpawned, 2);

    // The front starts at z -24 and moves at 15 a second, so it reaches the pedestrian near -5
    // after about 1.3 seconds and the one near 5 some 0.7 seconds later. That is why standing[0]
    // is awaited first.
    Bus(Vector3(0, 0, -30), Vector3(0, 0, 15));
    const auto dead = [](const Ref<SceneObject>& p) { return p && State(*p) == "Death"; };
    ASSERT_TRUE(StepUntil([&] { return dead(standing[0]); }));
    EXPECT_TRUE(deathSound.IsPlaying());
    EXPECT_EQ(Walker(*standing[0]).walkSpeed, 0);
    EXPECT_FALSE(standing[0]->GetComponent<HitBox>()->Enabled()) << "it cannot be hit twice";
    ASSERT_TRUE(StepUntil([&] { return dead(standing[1]); }));

    // Lying inside the zone with their hit boxes off, they have not walked out of it; when the bus
    // has left them behind they do not get up and walk on.
    Simulate(3);
    EXPECT_EQ(Pedestrians().size(), 2u);
    EXPECT_EQ(zone.inTriggerWaypoints.size(), 2u);
    for (const Ref<SceneObject>& p : standing) {
        ASSERT_TRUE(p);
        EXPECT_EQ(State(*p), "Death");
        EXPECT_EQ(Walker(*p).walkSpeed, 0);
    }
    // With the 3 seconds above this makes 10.1 since the second was hit, just past the ten after
    // which a run-over pedestrian goes.
    Simulate(7.1f);
    EXPECT_TRUE(Pedestrians().empty());
    EXPECT_EQ(manager.curPedestiansSpawned, 2) << "the run over still count";
    // Emptied first, so that a FULL found below comes from this request: the count still equals
    // the limit of 2 with nobody left alive.
    Log::ClearCaptured();
    w0.Instatiate_Pedestrian();
    EXPECT_TRUE(Log::Contains("FULL"));
    EXPECT_TRUE(Pedestrians().empty());
}

TEST_F(PedestrianReactionTest, ARunOverPedestrianGoesTenSecondsLaterEvenWithoutTheLevelManager) {
    PedestrianSystemManager& manager = Manager(5, {&PedestrianTemplate(0, 0, 0)});
    SceneObject& pedestrian = SpawnAt(manager, Vector3(0));
    Bus(Vector3(0, 0, -30), Vector3(0, 0, 15));
    ASSERT_TRUE(StepUntil([&] { return State(pedestrian) == "Death"; }));
    // Stops just short of the ten seconds; the 0.2 below carries it over.
    Simulate(9.9f);
    EXPECT_EQ(Pedestrians().size(), 1u);
    Simulate(0.2f);
    EXPECT_TRUE(Pedestrians().empty());
    EXPECT_EQ(manager.curPedestiansSpawned, 1);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(PedestrianReactionTest, PedestriansStopAndGreetTheBusAndAfterItPassedWalkAtTenOrRunAtOne) {
    for (const int movementType : {0, 1}) {
        SCOPED_TRACE(movementType);
        PedestrianSystemManager& manager = Manager(5, {&PedestrianTemplate(movementType, 1.3f, 2)});
        // On the pavement 4 units from the bus's path, walking toward the bus.
        SceneObject& pedestrian = SpawnAt(manager, Vector3(4, 0, 0), 180);
        // The bus's side passes at x 1.25, within the proximity radius of 4 around x 4 but clear
        // of the hit box, whose near side is at x 3.7. So the pedestrian reacts to the bus without
        // being run over.
        SceneObject& bus = Bus(Vector3(0, 0, -40), Vector3(0, 0, 15));
        ASSERT_TRUE(StepUntil([&] { return State(pedestrian) == "Handup"; }));
        EXPECT_EQ(Walker(pedestrian).walkSpeed, 0);
        EXPECT_EQ(Walker(pedestrian).runSpeed, 0);
        const Transform& t = pedestrian.GetTransform();
        // Both are at height 0, so the direction to the bus is level and an upright figure can
        // match it; 0.9999 allows less than one degree of error.
        EXPECT_GT(glm::dot(t.Forward(), glm::normalize(bus.GetTransform().Position() - t.Position())),
                  0.9999f);

        ASSERT_TRUE(StepUntil([&] { return State(pedestrian) == "HumanoidWalk"; }));
        // Fixed speeds, not a return to the template's 1.3 and 2.
        EXPECT_EQ(Walker(pedestrian).walkSpeed, 10);
        EXPECT_EQ(Walker(pedestrian).runSpeed, 1);
        EXPECT_EQ(pedestrian.GetComponent<HitBox>()->Enabled(), true) << "passed by, not run over";
        Destroy(pedestrian);
        Destroy(bus);
        Destroy(manager.Owner());
        Step();
    }
}

TEST_F(PedestrianReactionTest, BodiesOtherThanTheBusChangeNothing) {
    struct Case {
        const char* what;
        const char* tag;
        bool trigger;
    };
    // Each case has one half of what marks the bus: the first is solid without the tag, the second
    // has the tag but is only a trigger.
    for (const Case c :
         {Case{"an untagged body", "Untagged", false}, Case{"a trigger the bus carries", "Player", true}}) {
        SCOPED_TRACE(c.what);
        PedestrianSystemManager& manager = Manager(5, {&PedestrianTemplate(0, 0.5f, 0.7f)});
        SceneObject& pedestrian = SpawnAt(manager, Vector3(0));
        SceneObject& intruder = At("Intruder", Vector3(0, 0, -30));
        intruder.SetTag(c.tag);
        Box(intruder, Vector3(2.5f, 3, 12), c.trigger).center = Vector3(0, 1.5f, 0);
        Body(intruder, 100, true, false);
        Moving(intruder, Vector3(0, 0, 15));
        // Carries the intruder from z -30 to about 135, and outlasts the ten seconds after which a
        // run-over pedestrian would be gone.
        Simulate(11);
        EXPECT_GT(intruder.GetTransform().Position().z, 100) << "it went through and on";
        ASSERT_EQ(Pedestrians().size(), 1u);
        EXPECT_EQ(State(pedestrian), "Walk");
        EXPECT_EQ(Walker(pedestrian).walkSpeed, 0.5f);
        EXPECT_EQ(Walker(pedestrian).runSpeed, 0.7f);
        EXPECT_TRUE(pedestrian.GetComponent<HitBox>()->Enabled());
        Destroy(pedestrian);
        Destroy(intruder);
        Destroy(manager.Owner());
        Step();
    }
}

TEST_F(PedestrianReactionTest, SwitchingTheZoneOffAndOnRemovesNobodyAndSpawnsNobody) {
    PedestrianSystemManager& manager = Manager(5, {&PedestrianTemplate(0, 0, 0)});
    Waypoint& w = MakeWaypoint("W", Vector3(0), manager);
    PedestrianSpawner& zone = Zone(manager, Vector3(0), Vector3(10));
    RunSteps(2);
    ASSERT_EQ(Pedestrians().size(), 1u);
    zone.Owner().SetActive(false); // the bus it rides on is switched off while the game is paused
    // Longer than the second a replacement takes, so a removal or spawn set off by switching off
    // would show.
    Simulate(2);
    EXPECT_EQ(Pedestrians().size(), 1u);
    EXPECT_EQ(manager.curPedestiansSpawned, 1);
    // Walking out while the zone is off is not walking out of it: the zone never sees it go.
    Pedestrians()[0]->GetTransform().SetPosition(Vector3(0, 0, 30));
    zone.Owner().SetActive(true);
    Simulate(1);
    EXPECT_EQ(Pedestrians().size(), 1u);
    EXPECT_EQ(zone.inTriggerWaypoints, Refs({&w}));
    EXPECT_EQ(manager.curPedestiansSpawned, 1) << "W was under the zone all along";

    // Moved away while off, the zone forgets W: passing over it again later spawns there.
    zone.Owner().SetActive(false);
    zone.GetTransform().SetPosition(Vector3(0, 0, 40));
    zone.Owner().SetActive(true);
    Simulate(0.5f);
    zone.GetTransform().SetPosition(Vector3(0));
    Simulate(0.5f);
    EXPECT_EQ(zone.inTriggerWaypoints, Refs({&w}));
    // The first pedestrian, left at z 30, was never seen to leave and still counts; the second is
    // W's new one.
    EXPECT_EQ(manager.curPedestiansSpawned, 2);
}

TEST_F(PedestrianReactionTest, APedestrianWaitingForAPausedBusKeepsWaiting) {
    PedestrianSystemManager& manager = Manager(5, {&PedestrianTemplate(0, 1.3f, 2)});
    SceneObject& pedestrian = SpawnAt(manager, Vector3(4, 0, 0), 180);
    // The bus stands still with its front at z -4, about 4.9 from the pedestrian, who must walk
    // roughly a unit toward it before the radius of 4 reaches it.
    SceneObject& bus = Bus(Vector3(0, 0, -10));
    ASSERT_TRUE(StepUntil([&] { return State(pedestrian) == "Handup"; }));
    // Switching the bus off must not pass for its driving away, which would set the pedestrian
    // walking at 10.
    bus.SetActive(false);
    Simulate(2);
    EXPECT_EQ(State(pedestrian), "Handup");
    EXPECT_EQ(Walker(pedestrian).walkSpeed, 0);
    EXPECT_EQ(Walker(pedestrian).runSpeed, 0);
}

} // namespace
} // namespace bg::test
