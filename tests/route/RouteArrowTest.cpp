/*
 * Tests the arrow that leads the bus along its route, from the angle calculation up to the HUD.
 * NextTarget picks the nearest volume of a route that can still be reached, Bearing gives its
 * angle to the view, and the component turns its pointer and writes the distance from these in
 * each frame. The fixtures build on one another: the first lays out a route, the second adds bus,
 * camera and HUD. A gate is spent by deactivating it and a stop by switching off its box, the two
 * ways in which the bus itself uses them up.
 */
#include "route/RouteArrow.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Image.h"
#include "route/BusCollision.h"
#include "tests/support/SceneTest.h"

#include <string>
#include <vector>

namespace bg::test {
namespace {

// Angles are signed degrees, positive to the right and negative to the left, with 180 for a target
// straight behind.
TEST(RouteArrowBearing, IsMeasuredClockwiseFromTheViewOnTheGround) {
    struct Case {
        const char* what;
        Vector3 from, forward, to;
        float bearing;
    };
    // Half the square root of 2, the x and z parts of a unit vector at 45 degrees.
    const float s = 0.70710678f;
    // Looking east from (10, 10) towards (20, 0), the target lies 10 ahead and 10 to the south,
    // which is right of east: 45. In the pitched row the view flattens to north and the offset is
    // 20 west and 20 north: -45. Where no direction is left on the ground, at the target or
    // looking straight down, the answer is 0.
    const std::vector<Case> cases = {
        {"ahead", {0, 0, 0}, {0, 0, 1}, {0, 0, 50}, 0},
        {"right", {0, 0, 0}, {0, 0, 1}, {30, 0, 0}, 90},
        {"left", {0, 0, 0}, {0, 0, 1}, {-30, 0, 0}, -90},
        {"behind", {0, 0, 0}, {0, 0, 1}, {0, 0, -5}, 180},
        {"ahead right, looking east", {10, 0, 10}, {1, 0, 0}, {20, 0, 0}, 45},
        {"height and a pitched view do not count", {0, 2, 0}, {0, -0.8f, 0.6f}, {-20, 40, 20}, -45},
        {"view turned 45 degrees right", {0, 0, 0}, {s, 0, s}, {0, 0, 10}, -45},
        {"on the target", {3, 0, 3}, {0, 0, 1}, {3, 5, 3}, 0},
        {"a view straight down", {0, 0, 0}, {0, -1, 0}, {10, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(RouteArrow::Bearing(c.from, c.forward, c.to), c.bearing, 1e-3f);
    }
}

// A route laid out as the level scene lays it out: two gates (a tagged box and an untagged
// capsule), a pick-up stop whose next stretch (a pump, then the drop-off) is hidden until the
// stop opens it, and scenery volumes the bus ignores.
class RouteArrowTest : public SceneTest {
protected:
    RouteArrowTest() {
        route = &Create("Route");
        gate = &Volume("CheckPoint1", "CheckPoint", Vector3(0, 0, 40), route);
        capsuleGate = &Create("CheckPoint2", route);
        capsuleGate->GetTransform().SetPosition(Vector3(0, 0, 80));
        auto& capsule = capsuleGate->AddComponent<CapsuleCollider>();
        capsule.isTrigger = true;
        pick = &Volume("PickPoint", "PickPoint", Vector3(10, 0, 120), route);
        Create("Marker", pick);
        Create("ParkPose", pick);
        stretch = &Create("NextStretch", pick);
        // Hides the pump and drop-off created below it, though both are active themselves.
        stretch->SetActive(false);
        pump = &Volume("FuelPump", "Fuel_Pump", Vector3(60, 0, 120), stretch);
        drop = &Volume("DropPoint", "DropPoint", Vector3(100, 0, 120), stretch);
        // Scenery: an untagged trigger, and a solid box tagged like a gate.
        Volume("Puddle", "Water", Vector3(0, 0, 10), route);
        Volume("Post", "CheckPoint", Vector3(0, 0, 12), route).GetComponent<BoxCollider>()->isTrigger = false;
    }
    SceneObject& Volume(const std::string& name, const std::string& tag, const Vector3& at,
                        SceneObject* parent) {
        SceneObject& o = Create(name, parent);
        o.SetTag(tag);
        o.GetTransform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        return o;
    }
    // Spends a stop the way the bus does: the box goes off while the object stays active, so its
    // children can still show.
    static void Use(SceneObject& stop) { stop.GetComponent<BoxCollider>()->SetEnabled(false); }

    SceneObject* route = nullptr;
    SceneObject* gate = nullptr;
    SceneObject* capsuleGate = nullptr;
    SceneObject* pick = nullptr;
    SceneObject* stretch = nullptr;
    SceneObject* pump = nullptr;
    SceneObject* drop = nullptr;
};

TEST_F(RouteArrowTest, TheNextTargetIsTheNearestOneStillToBeReachedUntilNoneIsLeft) {
    const Vector3 start(0, 0, 0);
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), gate) << "scenery nearer the bus is no target";
    gate->SetActive(false); // passed
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), capsuleGate) << "an untagged capsule is a gate";
    capsuleGate->SetActive(false);
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), pick) << "the hidden stretch is far nearer the start";

    // At the stop: its volume is spent and the stretch after it opens.
    Use(*pick);
    stretch->SetActive(true);
    // The spent stop is just 10 units away, yet the pump, about 51 units off, is chosen over the
    // drop-off at about 91.
    EXPECT_EQ(RouteArrow::NextTarget(*route, Vector3(10, 0, 110)), pump);
    Use(*pump);
    EXPECT_EQ(RouteArrow::NextTarget(*route, Vector3(60, 0, 110)), drop);
    Use(*drop);
    EXPECT_EQ(RouteArrow::NextTarget(*route, Vector3(100, 0, 110)), nullptr) << "the route is done";
}

TEST_F(RouteArrowTest, TheNearestCountsOnTheGroundWhereverTheBusIs) {
    stretch->SetActive(true);
    // Distance decides, not the order of the route: at z 50 the first gate is 10 units away and
    // the second 30, and at z 70 it is the other way round.
    EXPECT_EQ(RouteArrow::NextTarget(*route, Vector3(0, 0, 50)), gate);
    EXPECT_EQ(RouteArrow::NextTarget(*route, Vector3(0, 0, 70)), capsuleGate);
    EXPECT_EQ(RouteArrow::NextTarget(*route, Vector3(90, 60, 110)), drop) << "height ignored";
}

// Guards against a list of targets gone stale: each change to the route's objects has to show in
// the very next answer.
TEST_F(RouteArrowTest, TargetsJoiningOrLeavingTheRouteCountAtOnce) {
    const Vector3 start(0, 0, 0);
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), gate);
    SceneObject& late = Volume("CheckPoint0", "CheckPoint", Vector3(0, 0, 20), route);
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), &late) << "a gate put in the route";
    late.SetParent(nullptr);
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), gate) << "a gate taken out of the route";
    late.SetParent(pick);
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), &late) << "a gate put back deeper in the route";
    // A frame is stepped after destroying, so the answer is checked once the removal has taken
    // effect.
    Destroy(late);
    Step();
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), gate) << "a gate destroyed";
    // The gate's object stays active in the route, but without a volume it can no longer be
    // reached.
    Destroy(*gate->GetComponent<BoxCollider>());
    Step();
    EXPECT_EQ(RouteArrow::NextTarget(*route, start), capsuleGate) << "a gate's volume destroyed";
}

// On the HUD: the bus is the active bus's handler object, the view a camera behind it.
class RouteArrowHudTest : public RouteArrowTest {
protected:
    RouteArrowHudTest() {
        bus = &Create("Bus");
        // The arrow has no field set for the bus here, so it has to find it through this handler.
        bus->AddComponent<BusCollision>().Player = bus;
        camera = &Create("Eye");
        SceneObject& hud = Create("Navigation");
        panel = &hud.AddComponent<Image>();
        arrow = &hud.AddComponent<RouteArrow>();
        arrow->pointer = &Create("Pointer", &hud);
        arrow->distance = &Create("Distance", &hud).AddComponent<Text>();
        arrow->viewer = camera;
        // This level is listed first but hidden. Its Route is active in itself, so the arrow has
        // to go by the parents too, or it would follow the wrong route.
        SceneObject& otherLevel = Create("Level2");
        otherLevel.SetActive(false);
        Volume("Gate", "CheckPoint", Vector3(0, 0, 5), &Create("Route", &otherLevel));
        arrow->routes = {&otherLevel.Child(0), route};
    }
    // Read as 0 to 360 degrees counter-clockwise, so a turn to the right by 90 comes back as 270.
    float PointerTurn() const { return arrow->pointer->GetTransform().LocalEulerAngles().z; }

    SceneObject* bus = nullptr;
    SceneObject* camera = nullptr;
    Image* panel = nullptr;
    RouteArrow* arrow = nullptr;
};

TEST_F(RouteArrowHudTest, ThePointerTurnsToTheTargetOfTheLevelInPlayAndShowsItsDistance) {
    // The gate stands at (0, 40) on the ground, 30 units due west of the bus: a bearing of -90,
    // which turns the pointer by +90.
    bus->GetTransform().SetPosition(Vector3(30, 1.25f, 40));
    camera->GetTransform().SetEulerAngles(Vector3(10, 0, 0)); // looking north, a little down
    Step();
    EXPECT_TRUE(arrow->pointer->ActiveSelf());
    EXPECT_NEAR(PointerTurn(), 90, 1e-3f) << "the gate is due west: left, counter-clockwise on the HUD";
    EXPECT_EQ(arrow->distance->text, "30 m");

    camera->GetTransform().SetEulerAngles(Vector3(10, 180, 0));
    Step();
    EXPECT_NEAR(PointerTurn(), 270, 1e-3f) << "looking south the gate is to the right";
}

TEST_F(RouteArrowHudTest, PointerDistanceAndPanelHideWhenTheRouteIsDoneOrNoLevelIsInPlay) {
    Step();
    EXPECT_TRUE(arrow->distance->Owner().ActiveSelf());
    for (SceneObject* target : {gate, capsuleGate})
        target->SetActive(false);
    Use(*pick);
    Step();
    EXPECT_FALSE(arrow->pointer->ActiveSelf()) << "nothing left: the next stretch never opened";
    EXPECT_FALSE(arrow->distance->Owner().ActiveSelf());
    // The image is switched off as a component, because the arrow sits on the same object and has
    // to keep running to bring the panel back.
    EXPECT_FALSE(panel->Enabled()) << "no empty panel left on the HUD";

    stretch->SetActive(true);
    Step();
    EXPECT_TRUE(arrow->pointer->ActiveSelf()) << "it comes back with the next stretch";
    EXPECT_TRUE(panel->Enabled());
    // With its own route hidden as well, no listed route is in play, although open targets remain
    // in it.
    route->SetActive(false);
    Step();
    EXPECT_FALSE(arrow->pointer->ActiveSelf());
}

} // namespace
} // namespace bg::test
