/*
 * Checks which collider pairs report trigger enter and exit, who hears them, in which step and in
 * what order. Objects carry an EventLog that writes lines such as "Bus:enter:Gate@21" to one
 * shared journal, and TakeJournal hands the lines over and empties it. The step number comes from
 * the shared StepCounter, so tests that loop over cases have to clear the journal and reset the
 * counter between passes. Most scenes send a mover along x at a fixed speed, which lets the
 * expected steps be worked out by hand.
 */
#include "tests/physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <functional>

namespace bg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Every mover below is 1 m across and travels 0.1 m per step along +x from x = -3.05 (as placed for
// step k: -3.05 + 0.1 k), through a 1 m target at x = 0: it overlaps by 5 cm from step 21 and is
// 5 cm clear again at step 41, well outside Bullet's 2 cm contact margin either way.
constexpr float kSpeed = 5;
constexpr float kKinematicStart = -3.05f;
constexpr float kDynamicStart = -2.95f; // a dynamic body moves during the step, after being tested

class TriggerTest : public PhysicsTest {
protected:
    // Gets no body, so events reach only the object itself. It stays static unless the caller also
    // passes it to Moving.
    SceneObject& StaticTrigger(const std::string& name, const Vector3& at) {
        SceneObject& object = At(name, at);
        Box(object, Vector3(1), true);
        object.AddComponent<EventLog>();
        return object;
    }
    // Gravity is off, so the bus keeps its height and its 0.1 m per step, on which the expected
    // step numbers depend.
    SceneObject& DynamicBus() {
        SceneObject& bus = At("Bus", Vector3(kDynamicStart, 0, 0));
        Box(bus);
        bus.AddComponent<EventLog>();
        Body(bus, 12000, false, false).SetVelocity(Vector3(kSpeed, 0, 0));
        return bus;
    }
    SceneObject& KinematicBus() {
        SceneObject& bus = At("Bus", Vector3(kKinematicStart, 0, 0));
        Box(bus);
        bus.AddComponent<EventLog>();
        Body(bus, 12000, true);
        Moving(bus, Vector3(kSpeed, 0, 0));
        return bus;
    }
    // The radius of 0.5 makes the capsule 1 m across along x, as the step arithmetic above
    // requires. It stands still unless the caller passes it to Moving.
    SceneObject& Pedestrian(const Vector3& at) {
        SceneObject& pedestrian = At("Pedestrian", at);
        auto& capsule = pedestrian.AddComponent<CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = 2;
        pedestrian.AddComponent<EventLog>();
        Body(pedestrian, 70, true);
        return pedestrian;
    }
    /// A child trigger 5 m above its parent, where no other collider reaches.
    SceneObject& Zone(SceneObject& bus) {
        // Without a body of its own the zone belongs to the body of the bus, so the bus hears the
        // zone's events as well.
        SceneObject& zone = At("Zone", Vector3(0, 5, 0), &bus);
        Box(zone, Vector3(1), true);
        zone.AddComponent<EventLog>();
        return zone;
    }
};

// Builds the journal lines for one pass through a target, for each pair of hearer and other. The
// second letter tells the two words apart: 'n' in "enter" selects step 21, 'x' in "exit" step 41.
// {"Bus", "Gate"} gives "Bus:enter:Gate@21" and "Bus:exit:Gate@41".
std::vector<std::string> EnterAndExit(const std::vector<std::pair<std::string, std::string>>& hearers) {
    std::vector<std::string> out;
    for (const char* when : {"enter", "exit"})
        for (const auto& [who, other] : hearers)
            out.push_back(who + ":" + when + ":" + other + (when[1] == 'n' ? "@21" : "@41"));
    return out;
}

// Compares the whole journal, so a missing, repeated or extra event fails just as a wrong step
// does. A collider's events go to its own object and to the object of the body it is attached to,
// while the other side names the collider's object: Stop hears Zone, not Bus.
TEST_F(TriggerTest, EveryPairingTheGameNeedsEntersAndExitsOnceAtTheRightStep) {
    struct Case {
        const char* what;
        // Runs only when the case's turn comes, so the scenes never exist side by side.
        std::function<void()> build;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"dynamic bus vs static trigger",
         [this] {
             DynamicBus();
             StaticTrigger("Gate", Vector3(0));
         },
         EnterAndExit({{"Bus", "Gate"}, {"Gate", "Bus"}})},
        {"kinematic pedestrian vs static waypoint trigger",
         [this] {
             Moving(Pedestrian(Vector3(kKinematicStart, 0, 0)), Vector3(kSpeed, 0, 0));
             SceneObject& waypoint = At("Waypoint", Vector3(0));
             waypoint.AddComponent<SphereCollider>().isTrigger = true;
             waypoint.AddComponent<EventLog>();
         },
         EnterAndExit({{"Pedestrian", "Waypoint"}, {"Waypoint", "Pedestrian"}})},
        {"zone carried by the dynamic bus vs static trigger",
         [this] {
             Zone(DynamicBus());
             StaticTrigger("Stop", Vector3(0, 5, 0));
         },
         EnterAndExit({{"Zone", "Stop"}, {"Bus", "Stop"}, {"Stop", "Zone"}})},
        {"zone carried by the kinematic bus vs static trigger",
         [this] {
             Zone(KinematicBus());
             StaticTrigger("Stop", Vector3(0, 5, 0));
         },
         EnterAndExit({{"Zone", "Stop"}, {"Bus", "Stop"}, {"Stop", "Zone"}})},
        {"zone carried by the bus vs a standing pedestrian",
         [this] {
             Zone(DynamicBus());
             Pedestrian(Vector3(0, 5, 0));
         },
         EnterAndExit({{"Zone", "Pedestrian"}, {"Bus", "Pedestrian"}, {"Pedestrian", "Zone"}})},
        {"solid wheel under the bus vs water trigger",
         [this] {
             SceneObject& wheel = At("Wheel", Vector3(0, -5, 0), &DynamicBus());
             wheel.AddComponent<SphereCollider>();
             wheel.AddComponent<EventLog>();
             StaticTrigger("Water", Vector3(0, -5, 0));
         },
         EnterAndExit({{"Wheel", "Water"}, {"Bus", "Water"}, {"Water", "Wheel"}})},
        {"trigger wheel under the bus vs water trigger",
         [this] {
             SceneObject& wheel = At("Wheel", Vector3(0, -5, 0), &DynamicBus());
             wheel.AddComponent<SphereCollider>().isTrigger = true;
             wheel.AddComponent<EventLog>();
             StaticTrigger("Water", Vector3(0, -5, 0));
         },
         EnterAndExit({{"Wheel", "Water"}, {"Bus", "Water"}, {"Water", "Wheel"}})},
        {"trigger wheel on a kinematic body of its own, under the bus, vs water trigger",
         [this] {
             SceneObject& wheel = At("Wheel", Vector3(0, -5, 0), &DynamicBus());
             wheel.AddComponent<SphereCollider>().isTrigger = true;
             // With its own body the wheel is no longer part of the bus, so the bus drops out of
             // the expected hearers.
             Body(wheel, 1, true, false);
             wheel.AddComponent<EventLog>();
             StaticTrigger("Water", Vector3(0, -5, 0));
         },
         EnterAndExit({{"Wheel", "Water"}, {"Water", "Wheel"}})},
        {"bodiless trigger moved by code vs static trigger",
         [this] {
             Moving(StaticTrigger("Zone", Vector3(kKinematicStart, 0, 0)), Vector3(kSpeed, 0, 0));
             StaticTrigger("Stop", Vector3(0));
         },
         EnterAndExit({{"Zone", "Stop"}, {"Stop", "Zone"}})},
        {"two bodiless triggers moved by code: no pair",
         [this] {
             Moving(StaticTrigger("Walker", Vector3(kKinematicStart, 0, 0)), Vector3(kSpeed, 0, 0));
             // Creeps 0.2 mm per step, 1 cm in the whole run, so the walker does pass through it.
             // Being moved at all is what rules the pair out.
             Moving(StaticTrigger("Jogger", Vector3(0)), Vector3(0.01f, 0, 0));
         },
         {}},
        {"dynamic bus vs a trigger that meets no triggers",
         [this] {
             DynamicBus();
             // The flag shuts out other triggers only; the bus has a solid box and is still
             // reported.
             StaticTrigger("Gate", Vector3(0)).GetComponent<BoxCollider>()->meetsTriggers = false;
         },
         EnterAndExit({{"Bus", "Gate"}, {"Gate", "Bus"}})},
        {"carried zone vs a trigger that meets no triggers: no pair",
         [this] {
             Zone(DynamicBus());
             StaticTrigger("Stop", Vector3(0, 5, 0)).GetComponent<BoxCollider>()->meetsTriggers = false;
         },
         {}},
        {"kinematic pedestrian vs static wall: no pair",
         [this] {
             Moving(Pedestrian(Vector3(kKinematicStart, 0, 0)), Vector3(kSpeed, 0, 0));
             Box(At("Wall", Vector3(0))).Owner().AddComponent<EventLog>();
         },
         {}},
        {"static trigger inside the ground: no pair",
         [this] {
             Ground().AddComponent<EventLog>();
             // Spans y = -0.7 to 0.3 and so reaches below the ground's surface at 0, but neither
             // side has a body or moves.
             StaticTrigger("Puddle", Vector3(0, -0.2f, 0));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.build();
        // Nine steps past the expected exit at 41, so a late or second event would show up too.
        RunSteps(50);
        EXPECT_THAT(TakeJournal(), UnorderedElementsAreArray(c.expected));
        // Counting down with the test before the decrement ends cleanly at index 0 and copes with
        // an empty scene, although the index is unsigned.
        for (std::size_t i = ActiveScene().RootCount(); i-- > 0;)
            Destroy(ActiveScene().Root(i));
        Step();
        // Reset after the destroying step, so that the next case counts from 1 again and can
        // expect 21 and 41.
        StepCounter::steps = 0;
        TakeJournal();
    }
}

TEST_F(TriggerTest, EventsOfOneStepArriveInColliderOrder) {
    // Triggers made first have lower ids; Bullet's own pair order is a hash order.
    for (const char* name : {"C", "A", "D", "B"})
        StaticTrigger(name, Vector3(0, 0, name[0] - 'A'));
    SceneObject& sweeper = At("Sweeper", Vector3(kKinematicStart, 0, 1.5f));
    // 4 m deep around z = 1.5, it covers -0.5 to 3.5, exactly the span of the four triggers, and
    // reaches them all in step 21.
    Box(sweeper, Vector3(1, 1, 4));
    sweeper.AddComponent<EventLog>();
    Body(sweeper, 1, true);
    Moving(sweeper, Vector3(kSpeed, 0, 0));
    RunSteps(21);
    // ElementsAre also checks the order: by the trigger's creation, and within a pair the older
    // collider's object hears first.
    EXPECT_THAT(TakeJournal(), ElementsAre("C:enter:Sweeper@21", "Sweeper:enter:C@21", "A:enter:Sweeper@21",
                                           "Sweeper:enter:A@21", "D:enter:Sweeper@21", "Sweeper:enter:D@21",
                                           "B:enter:Sweeper@21", "Sweeper:enter:B@21"));
}

TEST_F(TriggerTest, TriggerBoxesAndBallsMeetExactlyWhenTheyOverlap) {
    // A carried 1 m trigger box and a static trigger box or 1 m ball, each case 50 m from the last.
    // The turned cubes are stacked so that only their crossing edges can meet, at a height of
    // sqrt(2); the balls sit off a corner of the box, which their bounding boxes overlap anyway.
    struct Case {
        Vector3 offset;
        Vector3 turnA, turnB;
        bool meet;
        bool ball = false;
        float sizeB = 1;
    };
    // The plain boxes meet below 1 m. In the last row the small box lies 0.6 * sqrt(2) = 0.85 m
    // out along the normal of the turned cube's face, beyond 0.5 + 0.14 where they would touch.
    // Yet it spans 0.5 to 0.7 in x and z, inside the cube's bounds of 0.707, so a test of bounds
    // alone would wrongly report it.
    const std::vector<Case> cases = {
        {{0.9f, 0, 0}, {}, {}, true},
        {{1.1f, 0, 0}, {}, {}, false},
        {{1.15f, 0, 0}, {}, {0, 45, 0}, true}, // reaches 0.5 + 0.707
        {{1.25f, 0, 0}, {}, {0, 45, 0}, false},
        {{0, 1.38f, 0}, {0, 0, 45}, {45, 0, 0}, true},
        {{0, 1.45f, 0}, {0, 0, 45}, {45, 0, 0}, false},
        {{0.8f, 0.8f, 0}, {}, {}, true, true},  // 0.42 from the edge
        {{0.9f, 0.9f, 0}, {}, {}, false, true}, // 0.57 from the edge
        // A 0.2 m box wholly inside a turned cube, and one off a face of it within its bounds.
        {{0.1f, 0.2f, 0}, {0, 30, 0}, {20, 10, 0}, true, false, 0.2f},
        {{0.6f, 0, 0.6f}, {0, 45, 0}, {}, false, false, 0.2f},
    };
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        const std::string n = std::to_string(k);
        SceneObject& a = At("A" + n, Vector3(50.0f * k, 0, 0));
        a.GetTransform().SetLocalEulerAngles(c.turnA);
        Box(a, Vector3(1), true);
        // Only A listens, so a meeting pair adds a single line, for example "A0:enter:B0@1".
        a.AddComponent<EventLog>();
        Body(a, 1, true);
        SceneObject& b = At("B" + n, Vector3(50.0f * k, 0, 0) + c.offset);
        b.GetTransform().SetLocalEulerAngles(c.turnB);
        if (c.ball) {
            auto& ball = b.AddComponent<SphereCollider>();
            ball.radius = 0.5f;
            ball.isTrigger = true;
        } else {
            Box(b, Vector3(c.sizeB), true);
        }
        if (c.meet)
            expected.push_back("A" + n + ":enter:B" + n + "@1");
    }
    RunSteps(1);
    EXPECT_THAT(TakeJournal(), UnorderedElementsAreArray(expected));
}

// Whichever side leaves, and however it does, both objects must hear one exit, including the
// object that is going away.
TEST_F(TriggerTest, ColliderLeavingWhileInsideReportsItsExit) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& zone, SceneObject& pedestrian)> leave;
        bool atOnce; // else at the end of the frame
    };
    const std::vector<Case> cases = {
        {"pedestrian deactivated", [](SceneObject&, SceneObject& p) { p.SetActive(false); }, true},
        {"pedestrian's collider disabled",
         [](SceneObject&, SceneObject& p) { p.GetComponent<CapsuleCollider>()->SetEnabled(false); }, true},
        {"pedestrian destroyed", [](SceneObject&, SceneObject& p) { Destroy(p); }, false},
        {"zone's collider destroyed",
         [](SceneObject& z, SceneObject&) { Destroy(*z.GetComponent<BoxCollider>()); }, false},
        {"zone deactivated", [](SceneObject& z, SceneObject&) { z.SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& zone = StaticTrigger("Zone", Vector3(0));
        SceneObject& pedestrian = Pedestrian(Vector3(0));
        RunSteps(3);
        EXPECT_THAT(TakeJournal(),
                    UnorderedElementsAreArray({"Zone:enter:Pedestrian@1", "Pedestrian:enter:Zone@1"}));

        c.leave(zone, pedestrian);
        if (!c.atOnce) {
            // Reads the journal directly, because TakeJournal would empty it.
            EXPECT_THAT(EventLog::journal, IsEmpty()) << "destruction waits for the end of the frame";
            Step();
        }
        // The leaving collider goes before the other behaviours of its object, which still hear it.
        const int step = StepCounter::steps;
        EXPECT_THAT(TakeJournal(),
                    UnorderedElementsAreArray({"Zone:exit:Pedestrian@" + std::to_string(step),
                                               "Pedestrian:exit:Zone@" + std::to_string(step)}));
        RunSteps(5);
        EXPECT_THAT(TakeJournal(), IsEmpty()) << "no second exit, no enter";

        Destroy(zone);
        // In the destroyed case the reference no longer points to a living object, so the name is
        // looked up before it is used. The zone's object survives every case, as at most its
        // collider is destroyed.
        if (ActiveScene().Find("Pedestrian"))
            Destroy(pedestrian);
        Step();
        TakeJournal();
        StepCounter::steps = 0;
    }
}

TEST_F(TriggerTest, ReactivatedColliderEntersAgain) {
    StaticTrigger("Zone", Vector3(0));
    SceneObject& pedestrian = Pedestrian(Vector3(0));
    RunSteps(2);
    pedestrian.SetActive(false);
    RunSteps(2);
    // Drops the first enter and the exit from deactivation; the new enter then falls in step 2 + 2
    // + 1 = 5.
    TakeJournal();
    pedestrian.SetActive(true);
    RunSteps(1);
    EXPECT_THAT(TakeJournal(),
                UnorderedElementsAreArray({"Zone:enter:Pedestrian@5", "Pedestrian:enter:Zone@5"}));
}

TEST_F(TriggerTest, DisabledTriggerStaysSilentUntilEnabled) {
    SceneObject& gate = StaticTrigger("Gate", Vector3(0));
    gate.GetComponent<BoxCollider>()->SetEnabled(false);
    SceneObject& pedestrian = Pedestrian(Vector3(kKinematicStart, 0, 0));
    Mover& mover = Moving(pedestrian, Vector3(kSpeed, 0, 0));
    RunSteps(50);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    // After 50 steps the pedestrian is at x = 1.95. Going back it reaches 0.95 ten steps later,
    // overlapping at step 60, and -1.05 after thirty, clear at step 80.
    mover.velocity = Vector3(-kSpeed, 0, 0); // back through the gate, now enabled
    gate.GetComponent<BoxCollider>()->SetEnabled(true);
    RunSteps(50);
    EXPECT_THAT(TakeJournal(),
                UnorderedElementsAreArray({"Gate:enter:Pedestrian@60", "Pedestrian:enter:Gate@60",
                                           "Gate:exit:Pedestrian@80", "Pedestrian:exit:Gate@80"}));
}

TEST_F(TriggerTest, BodyAsleepInsideATriggerStaysInside) {
    Ground();
    // 4 m wide and centred at y = 1, it reaches from -1 to 3 and holds the bus both before and
    // after its 0.1 m drop.
    StaticTrigger("Stop", Vector3(0, 1, 0)).GetComponent<BoxCollider>()->size = Vector3(4);
    SceneObject& bus = At("Bus", Vector3(0, 0.6f, 0));
    Box(bus);
    bus.AddComponent<EventLog>();
    RigidBody& body = Body(bus, 12000);
    Simulate(6);
    EXPECT_TRUE(body.IsSleeping()) << "a resting body is put to sleep";
    const std::vector<std::string> heard = TakeJournal();
    // Falling asleep must not look like leaving: no exit from anyone, and just one enter, in the
    // first step.
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                            [](const std::string& e) { return e.find(":exit:") != e.npos; }),
              0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Stop:enter:Bus@1"), 1);

    // To get clear, the centre of the bus must pass z = 2 + 0.5 = 2.5. Only the start of the line
    // is matched below, since contact with the ground affects the exact step.
    body.SetVelocity(Vector3(0, 0, 10)); // wakes and drives out
    Simulate(1);
    EXPECT_THAT(TakeJournal(), testing::Contains(testing::StartsWith("Stop:exit:Bus@")));
}

TEST_F(TriggerTest, TriggerPlacedAroundASleepingBodyEnters) {
    Ground();
    SceneObject& bus = At("Bus", Vector3(0, 0.5f, 0));
    Box(bus);
    bus.AddComponent<EventLog>();
    RigidBody& body = Body(bus, 12000);
    Simulate(4);
    // If the bus were still awake, the rest would not show that a sleeping body is found.
    ASSERT_TRUE(body.IsSleeping());
    TakeJournal();
    StaticTrigger("Stop", Vector3(0, 1, 0)).GetComponent<BoxCollider>()->size = Vector3(4);
    RunSteps(1);
    // The number of steps run by Simulate is not written out here, so the expected step is read
    // from the counter.
    EXPECT_THAT(TakeJournal(),
                UnorderedElementsAreArray({"Stop:enter:Bus@" + std::to_string(StepCounter::steps),
                                           "Bus:enter:Stop@" + std::to_string(StepCounter::steps)}));
    EXPECT_TRUE(body.IsSleeping()) << "a trigger does not wake what it finds";
}

} // namespace
} // namespace bg::test
