/*
 * Checks the questions that can be put to the physics system: single rays, bundles of rays, rays
 * that see bodies only, and whether a sphere or box touches a body. Each test builds a small scene
 * with the fixture's helpers and compares the answers with distances that can be worked out by
 * hand. Several tests turn on timing: body queries see a moved object where the last step left it,
 * so the steps between a move and a query matter.
 */
#include "tests/physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>

namespace bg::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Starts at height 20 and reaches down to -30, so a surface at height h is reported at
    // distance 20 - h.
    std::optional<RaycastHit> Down(float x, const RaycastFilter& filter = {}) {
        return physics->Raycast(Vector3(x, 20, 0), Vector3(0, -1, 0), 50, filter);
    }
};

TEST_F(RaycastTest, FindsTheTopOfEachShape) {
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> add;
        float top;
    };
    const std::vector<Case> cases = {
        {"box with centre, on a scaled object",
         [](SceneObject& o) {
             // The unit box centred at local height 1 spans 0.5 to 1.5; the scale of 2 stretches
             // that to 1 to 3, so the centre must be scaled along with the size.
             o.GetTransform().SetLocalScale(Vector3(1, 2, 1));
             o.AddComponent<BoxCollider>().center = Vector3(0, 1, 0);
         },
         3},
        {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 1.5f; }, 1.5f},
        {"capsule lying along x",
         [](SceneObject& o) {
             // Lying on its side, the capsule is as high as its radius, whatever its length. If
             // the direction were ignored, the top would be higher.
             auto& c = o.AddComponent<CapsuleCollider>();
             c.direction = CapsuleDirection::X;
             c.radius = 0.25f;
         },
         0.25f},
        {"mesh of two triangles",
         [](SceneObject& o) {
             auto& m = o.AddComponent<MeshCollider>();
             // A flat square at height 0.7, split along the diagonal from vertex 0 to vertex 2.
             // The ray at x 0, z 0 comes down exactly on that shared edge, which has to count as a
             // hit.
             m.vertices = {{-1, 0.7f, -1}, {1, 0.7f, -1}, {1, 0.7f, 1}, {-1, 0.7f, 1}};
             m.triangles = {0, 1, 2, 0, 2, 3};
         },
         0.7f},
        {"box list",
         [](SceneObject& o) {
             auto& m = o.AddComponent<MeshCollider>();
             // Each entry is a centre and a size. The tops are at 0.5 and 1.5, and the ray must
             // report the higher one because it gets there first.
             m.boxes = {{Vector3(0, 0, 0), Vector3(2, 1, 2)}, {Vector3(0, 1, 0), Vector3(0.5f, 1, 0.5f)}};
         },
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& object = At("Shape", Vector3(0));
        c.add(object);
        // No step has run since the shape was added, so a new collider must be found straight
        // away.
        const auto hit = Down(0);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
        EXPECT_NEAR(hit->distance, 20 - c.top, 1e-3f);
        EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
        EXPECT_EQ(hit->collider, object.GetComponent<Collider>());
        // These shapes have no rigid body, which the hit reports as null.
        EXPECT_EQ(hit->body, nullptr);
        // Removes the shape before the next row puts another in the same place; otherwise the
        // higher of the two would be hit.
        Destroy(object);
        Step();
    }
}

TEST_F(RaycastTest, PassesThroughTriggersUnlessAsked) {
    Ground();
    SceneObject& zone = At("Zone", Vector3(0, 1, 0));
    Box(zone, Vector3(2), true);
    // The zone fills heights 0 to 2, so reaching 0 means the ray went right through it.
    EXPECT_NEAR(Down(0)->point.y, 0, 1e-3f);
    RaycastFilter withTriggers;
    withTriggers.hitTriggers = true;
    EXPECT_EQ(Down(0, withTriggers)->collider, zone.GetComponent<Collider>());
}

TEST_F(RaycastTest, NamesTheChildColliderHitAndItsBody) {
    Ground();
    SceneObject& bus = At("Bus", Vector3(0, 2, 0));
    // Kinematic, so the bus stays where it was put.
    RigidBody& body = Body(bus, 100, true);
    Box(bus);
    SceneObject& mirror = At("Mirror", Vector3(3, 0, 0), &bus);
    Box(mirror, Vector3(0.5f));
    auto hit = Down(3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mirror.GetComponent<Collider>());
    EXPECT_EQ(hit->body, &body);
    EXPECT_EQ(Down(0)->collider, bus.GetComponent<Collider>());

    RaycastFilter past;
    // Ignoring a body leaves out the colliders of its children too, so the ray passes the mirror
    // and meets the ground.
    past.ignore = &body;
    EXPECT_EQ(Down(3, past)->collider->Owner().Name(), "Ground");
}

TEST_F(RaycastTest, MissesReturnNothing) {
    Ground();
    EXPECT_FALSE(physics->Raycast(Vector3(0, 5, 0), Vector3(0, 1, 0), 100));
    // The ground lies 5 below the start, so this ray ends 0.1 short of it.
    EXPECT_FALSE(physics->Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), 4.9f));
    // A direction of zero length has no line to follow and gives a miss.
    EXPECT_FALSE(physics->Raycast(Vector3(0, 5, 0), Vector3(0), 100));
}

TEST_F(RaycastTest, AmongBodiesSeesOnlyBodiesWhereTheyStandNow) {
    Ground();
    SceneObject& wall = At("Wall", Vector3(0, 1, 5));
    Box(wall, Vector3(4, 2, 0.2f));
    SceneObject& car = At("Car", Vector3(0, 1, 10));
    RigidBody& body = Body(car, 100, true);
    Box(car);
    SceneObject& trailer = At("Trailer", Vector3(0), &car);
    Box(trailer);
    // This step lets the physics system take in the body with the trailer still at the car's
    // centre. The trailer is moved 8 aside only afterwards, so the next step must bring the body's
    // bounds up to date.
    Step();
    // A part moved far out of the body's first bounds.
    trailer.GetTransform().SetLocalPosition(Vector3(8, 0, 0));
    Step();

    struct Case {
        const char* what;
        Vector3 from, direction;
        const RigidBody* ignore;
        const char* nearest; // Raycast's, or null
        const char* body;    // RaycastBodies', or null
    };
    // The wall has no body, so RaycastBodies looks through it to the car, while Raycast stops at
    // it. The same holds for the ground in the last row.
    const std::vector<Case> cases = {
        {"a body behind a wall", {0, 1, 0}, {0, 0, 1}, nullptr, "Wall", "Car"},
        {"a part moved out, in the open", {8, 1, 0}, {0, 0, 1}, nullptr, "Trailer", "Trailer"},
        {"that body ignored", {8, 1, 0}, {0, 0, 1}, &body, nullptr, nullptr},
        {"past everything", {-8, 1, 0}, {0, 0, 1}, nullptr, nullptr, nullptr},
        {"down onto the ground", {30, 5, 30}, {0, -1, 0}, nullptr, "Ground", nullptr},
    };
    // Turns a miss into a word, so that hits and misses can be compared as plain strings.
    const auto name = [](const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->Owner().Name() : std::string("nothing");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastFilter filter;
        filter.ignore = c.ignore;
        EXPECT_EQ(name(physics->Raycast(c.from, c.direction, 20, filter)), c.nearest ? c.nearest : "nothing");
        const auto hit = physics->RaycastBodies(c.from, c.direction, 20, filter);
        EXPECT_EQ(name(hit), c.body ? c.body : "nothing");
        if (hit) {
            // The car and its trailer are two colliders of one body, so either hit must name that
            // body.
            EXPECT_EQ(hit->body, &body);
        }
    }
}

TEST_F(RaycastTest, AmongBodiesFollowsEachStepAndEachMoveByCode) {
    // A kinematic car moved by code and a crate falling: each ray between steps finds them where
    // the last step left them, never where an earlier cast saw them.
    SceneObject& car = At("Car", Vector3(0, 1, 10));
    Body(car, 100, true);
    Box(car);
    SceneObject& crate = At("Crate", Vector3(20, 10, 10));
    Body(crate, 10);
    Box(crate);
    Step();
    // Looks along z from z 0 at the given x and height; both objects stand at z 10, within the
    // reach of 20.
    const auto bodyAt = [&](float x, float y) {
        const auto hit = physics->RaycastBodies(Vector3(x, y, 0), Vector3(0, 0, 1), 20);
        return hit ? hit->collider->Owner().Name() : std::string("nothing");
    };
    ASSERT_EQ(bodyAt(0, 1), "Car");
    // The height of the crate's centre at this moment, used later to aim at the place it has left.
    const float crateTop = crate.GetTransform().Position().y;
    ASSERT_EQ(bodyAt(20, crateTop), "Crate");
    car.GetTransform().SetPosition(Vector3(8, 1, 10));
    RunSteps(30);
    EXPECT_EQ(bodyAt(0, 1), "nothing");
    EXPECT_EQ(bodyAt(8, 1), "Car");
    const float crateNow = crate.GetTransform().Position().y;
    // The crate reaches 0.5 either side of its centre. Having fallen more than 1, it is clear of
    // the old ray, so the miss expected below is a fair one.
    ASSERT_LT(crateNow, crateTop - 1);
    EXPECT_EQ(bodyAt(20, crateTop), "nothing");
    EXPECT_EQ(bodyAt(20, crateNow), "Crate");
}

TEST_F(RaycastTest, ABundleHitsWhatEachOfItsRaysHitsAlone) {
    Ground();
    Box(At("Wall", Vector3(0, 1, 5)), Vector3(4, 2, 0.2f));
    Box(At("Post", Vector3(2.1f, 1, 3)), Vector3(0.2f, 2, 0.2f));
    SceneObject& car = At("Car", Vector3(-1, 0.6f, 2));
    Body(car, 100, true);
    Box(car);
    Step();
    // Rays a hand apart: past the wall's edge, through the post, the car, and into the ground.
    std::vector<Vector3> origins;
    // Gives 21 positions across and 3 heights, 63 rays in all. Steps of 0.25 are exact in floating
    // point, so 2.5 itself is included.
    for (float x = -2.5f; x <= 2.5f; x += 0.25f)
        for (float y : {0.05f, 0.5f, 1.5f})
            origins.push_back(Vector3(x, y, 0));
    // The rays sink 0.05 for each unit forward. One starting at height 0.05 meets the ground about
    // 1 ahead, while one at 0.5 would need 10, more than the length of 8.
    const Vector3 way = glm::normalize(Vector3(0.1f, -0.05f, 1));
    const auto hits = physics->RaycastBundle(origins, way, 8);
    ASSERT_EQ(hits.size(), origins.size());
    std::set<std::string> met;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        SCOPED_TRACE(i);
        const auto alone = physics->Raycast(origins[i], way, 8);
        // Hit or miss must agree before either result is opened, as the lines below read both.
        ASSERT_EQ(hits[i].has_value(), alone.has_value());
        if (!alone)
            continue;
        EXPECT_EQ(hits[i]->collider, alone->collider);
        // Compared without tolerance: the bundle has to give the very same number as the single
        // ray.
        EXPECT_EQ(hits[i]->distance, alone->distance);
        met.insert(alone->collider->Owner().Name());
    }
    // Shows that the rays met all four objects, so the comparison covered hits on each of them and
    // not just misses.
    EXPECT_EQ(met, (std::set<std::string>{"Car", "Ground", "Post", "Wall"}));
}

using SphereQueryTest = PhysicsTest;

TEST_F(SphereQueryTest, ASphereTouchesOnlyTheSolidShapeOfALiveBodyAsTheLastStepLeftIt) {
    // A long box turned a quarter about the vertical: along X, 12 long, 2.5 wide.
    SceneObject& bus = At("Bus", Vector3(0));
    bus.SetTag("Player");
    Box(bus, Vector3(2.5f, 3, 12));
    Body(bus, 100, true, false);
    bus.GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    SceneObject& carried = At("Carried", Vector3(0, 0, 30));
    carried.SetTag("Player");
    // A trigger 20 wide around z 30. The sphere tested there later lies wholly inside it and still
    // must not count as touching.
    Box(carried, Vector3(20), true);
    Body(carried, 1, true, false);
    RunSteps(1);
    const RigidBody& body = *bus.GetComponent<RigidBody>();
    struct Case {
        Vector3 center;
        bool touches;
    };
    // With a radius of 4, the bus's end at x 6 is in reach from 9.9 (3.9 away) but not from 10.1.
    // Its side at z 1.25 is in reach from 5.1 (3.85) but not from 5.4 (4.15). The centre at height
    // 4 is about 5 from the top edge.
    for (const Case c :
         {Case{Vector3(9.9f, 0, 0), true}, Case{Vector3(10.1f, 0, 0), false}, Case{Vector3(0, 0, 5.1f), true},
          Case{Vector3(0, 0, 5.4f), false}, Case{Vector3(0, 4, 5.6f), false},
          // Off the corner at (6, 0, 1.25) along the diagonal: 1 cm within reach, and 2 cm beyond it.
          Case{Vector3(8.8214f, 0, 4.0714f), true}, Case{Vector3(8.8426f, 0, 4.0926f), false}}) {
        SCOPED_TRACE(testing::PrintToString(c.center));
        EXPECT_EQ(physics->SphereTouches(body, c.center, 4), c.touches);
    }
    EXPECT_FALSE(physics->SphereTouches(*carried.GetComponent<RigidBody>(), Vector3(0, 0, 30), 4))
        << "a body with triggers only has no solid shape";
    // Both bodies carry the tag, and the bus is the one found while it is active. Once it is
    // switched off, the same search must return the other.
    EXPECT_EQ(physics->FindBodyWithTag("Player"), &body);

    // Moving the object does not change the answer until a step has run; the same sphere at the
    // old place tells before from after.
    bus.GetTransform().SetPosition(Vector3(0, 0, 100));
    EXPECT_TRUE(physics->SphereTouches(body, Vector3(9.9f, 0, 0), 4)) << "until the next step";
    RunSteps(1);
    EXPECT_FALSE(physics->SphereTouches(body, Vector3(9.9f, 0, 0), 4));
    // No step follows: unlike a move, switching the object off must take effect at once.
    bus.SetActive(false);
    EXPECT_FALSE(physics->SphereTouches(body, Vector3(0, 0, 100), 4)) << "switched off";
    EXPECT_EQ(physics->FindBodyWithTag("Player"), carried.GetComponent<RigidBody>());
}

TEST_F(SphereQueryTest, ABoxTouchesTheBodysSolidShapeInItsOwnAxesNotJustItsBounds) {
    // The same bus along X, 12 long, 2.5 wide, 3 tall; its bounds reach x 6 and z 1.25.
    SceneObject& bus = At("Bus", Vector3(0));
    Box(bus, Vector3(2.5f, 3, 12));
    Body(bus, 100, true, false);
    bus.GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    RunSteps(1);
    const RigidBody& body = *bus.GetComponent<RigidBody>();
    // The first number is w, so this is no rotation at all.
    const Quaternion square(1, 0, 0, 0);
    const Quaternion quarter = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    const Quaternion eighth = glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0));
    struct Case {
        const char* what;
        Vector3 center;
        Quaternion rotation;
        Vector3 half;
        bool touches;
    };
    // The bus ends at x 6. With half length 1, the first box reaches back to 5.9 and touches;
    // turned a quarter, its thin side reaches only 6.8. The box beside the bus reaches z 1.2,
    // inside 1.25, and the one above stops at 1.6, over the top at 1.5. In the corner case the
    // bounds overlap, but the turned box's face stays about 0.2 short of the corner.
    for (const Case& c : {
             Case{"reaching in", Vector3(6.9f, 0, 0), square, Vector3(1, 0.5f, 0.1f), true},
             Case{"turned short of it", Vector3(6.9f, 0, 0), quarter, Vector3(1, 0.5f, 0.1f), false},
             Case{"beside it", Vector3(0, 0, 1.5f), square, Vector3(0.3f, 0.9f, 0.3f), true},
             Case{"a corner onto its corner", Vector3(6.35f, 0, 1.6f), eighth, Vector3(0.3f, 0.9f, 0.3f),
                  false},
             Case{"above it", Vector3(0, 2.5f, 0), square, Vector3(0.3f, 0.9f, 0.3f), false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(physics->BoxTouches(body, c.center, c.rotation, c.half), c.touches);
    }
    // The point is 1 away from the end of the bus, so 1.1 is enough and 0.9 is not.
    EXPECT_TRUE(physics->BodyNear(body, Vector3(7, 0, 0), 1.1f));
    EXPECT_FALSE(physics->BodyNear(body, Vector3(7, 0, 0), 0.9f));
    bus.SetActive(false);
    // Both queries are put right where the bus stands, so only its being inactive can make them
    // false.
    EXPECT_FALSE(physics->BoxTouches(body, Vector3(0), square, Vector3(1))) << "switched off";
    EXPECT_FALSE(physics->BodyNear(body, Vector3(0), 1));
}

} // namespace
} // namespace bg::test
