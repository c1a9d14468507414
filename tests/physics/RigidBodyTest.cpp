/*
 * Steps a small scene and reads bodies and transforms back to check kinematic switching, drag,
 * landing, teleports, pushing, and child or disabled colliders. Each test builds its objects with
 * the fixture's helpers, runs some steps or seconds, then compares with figures worked out from
 * step length, gravity or box sizes. Tests that loop over cases reuse one scene, so each pass
 * destroys its objects and steps once more before the next.
 */
#include "tests/physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace bg::test {
namespace {

constexpr float kG = 9.81f;
// Has to match the length of a simulated step, since expected speeds are computed from it: one
// step of fall adds 9.81 * 0.02 = 0.196 m/s.
constexpr float kStep = 0.02f;

class RigidBodyTest : public PhysicsTest {
protected:
    /// A 10 kg crate standing on the ground at the origin, in the way of things moving along +X.
    SceneObject& CrateOnGround() {
        Ground();
        SceneObject& crate = At("Crate", Vector3(0, 0.5f, 0));
        Box(crate);
        Body(crate, 10);
        return crate;
    }
};

TEST_F(RigidBodyTest, KinematicSwitchStopsDeadAndLaterFallsFromRest) {
    struct Case {
        const char* what;
        std::function<void(RigidBody&, bool)> set;
        bool atOnce; // else at the next step
    };
    const std::vector<Case> cases = {
        {"SetKinematic", [](RigidBody& b, bool k) { b.SetKinematic(k); }, true},
        {"writing the field", [](RigidBody& b, bool k) { b.isKinematic = k; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& crate = At("Crate", Vector3(0, 100, 0));
        Box(crate);
        RigidBody& body = Body(crate, 50);
        RunSteps(25);
        // 25 steps are 0.5 s, so about -4.9 m/s. Without real speed here, the stop checked next
        // would prove nothing.
        ASSERT_LT(body.Velocity().y, -4.5f) << "falling for half a second";

        c.set(body, true);
        if (c.atOnce) {
            EXPECT_EQ(body.Velocity(), Vector3(0));
        }
        // A written field takes effect only in this step, so the resting height is read after it.
        RunSteps(1);
        const float frozenAt = crate.GetTransform().Position().y;
        RunSteps(25);
        EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, frozenAt);
        EXPECT_EQ(body.Velocity(), Vector3(0));

        c.set(body, false);
        RunSteps(1);
        // One step from rest gives -0.196 m/s; with the old speed kept it would be about -5.1.
        EXPECT_NEAR(body.Velocity().y, -kG * kStep, 1e-3f) << "falls from rest, not with the old speed";
        RunSteps(24);
        EXPECT_NEAR(body.Velocity().y, -kG * 25 * kStep, 0.02f) << "under gravity again";
        // Half g t squared is 1.226 m for 0.5 s. Summed step by step, speed before position, the
        // fall is 9.81 * 0.0004 * 325 = 1.275 m, so the tolerance is nearly used up.
        EXPECT_NEAR(crate.GetTransform().Position().y, frozenAt - 0.5f * kG * 0.25f, 0.05f);

        // Destruction waits for the end of a frame; without the step this crate would still be
        // there in the next case.
        Destroy(crate);
        Step();
    }
}

TEST_F(RigidBodyTest, DragSlowsAsDesigned) {
    // v_n = v_0 (1 - drag dt)^n: the speed a designer expects to lose per step.
    struct Case {
        const char* what;
        float drag, angularDrag;
        bool spin;
        float start;
    };
    const std::vector<Case> cases = {
        {"drag 0.35 on speed", 0.35f, 0, false, 10},
        {"angular drag 0.05 on spin", 0, 0.05f, true, 5},
        {"drag beyond one step's worth stops at once", 60, 0, false, 10},
    };
    constexpr int kSteps = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& ball = At("Ball", Vector3(0));
        ball.AddComponent<SphereCollider>();
        RigidBody& body = Body(ball, 1, false, false);
        body.drag = c.drag;
        body.angularDrag = c.angularDrag;
        if (c.spin)
            body.SetAngularVelocity(Vector3(0, c.start, 0));
        else
            body.SetVelocity(Vector3(c.start, 0, 0));
        RunSteps(kSteps);
        const float drag = c.spin ? c.angularDrag : c.drag;
        // The rows end at 5.70, 4.62 and 0. In the last, 1 - 60 * 0.02 = -0.2 is clamped to 0.
        // Continuous decay would give 5.712 instead of 5.701 in the first row, just outside its
        // tolerance of 0.01.
        const float expected =
            c.start * std::pow(std::max(0.0f, 1 - drag * kStep), static_cast<float>(kSteps));
        const float actual = c.spin ? body.AngularVelocity().y : body.Velocity().x;
        EXPECT_NEAR(actual, expected, 1e-3f * c.start);
        Destroy(ball);
        Step();
    }
}

TEST_F(RigidBodyTest, DynamicBodyLandsAndWritesItsPlacementBack) {
    Ground();
    SceneObject& crate = At("Crate", Vector3(3, 2, 0));
    Box(crate);
    Body(crate, 20);
    Simulate(3);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 3, 1e-3f);
}

TEST_F(RigidBodyTest, MovingTheTransformTeleportsADynamicBody) {
    SceneObject& crate = At("Crate", Vector3(0));
    Box(crate);
    RigidBody& body = Body(crate, 1, false, false);
    body.SetVelocity(Vector3(1, 0, 0));
    RunSteps(5);
    // Written between steps, so the next step has to take this placement over instead of
    // overwriting it with the simulated one.
    crate.GetTransform().SetPosition(Vector3(0, 0, 50));
    RunSteps(1);
    EXPECT_NEAR(crate.GetTransform().Position().z, 50, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1, 1e-4f) << "a teleport keeps the velocity";
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    SceneObject& crate = CrateOnGround();
    SceneObject& plough = At("Plough", Vector3(-3, 0.5f, 0));
    Box(plough, Vector3(1, 1, 3));
    Body(plough, 1, true);
    Moving(plough, Vector3(2, 0, 0));
    RunSteps(100); // the plough travels 4 m: 3 m to the crate, then 1 m pushing it
    EXPECT_NEAR(plough.GetTransform().Position().x, 1, 1e-3f);
    // The plough's front face goes from x = -2.5 to 1.5, so a crate pushed by it ends with its
    // centre near 2.
    EXPECT_GT(crate.GetTransform().Position().x, 1.5f);
}

TEST_F(RigidBodyTest, AKinematicBodyWithoutShapeReportsTheVelocityOfItsMovesAndCollidesOnceItHasOne) {
    SceneObject& crate = CrateOnGround();
    SceneObject& carrier = At("Carrier", Vector3(-3, 0.5f, 0));
    Box(carrier, Vector3(1), true);
    RigidBody& body = Body(carrier, 1, true);
    Moving(carrier, Vector3(2, 0, 0));
    // 75 steps of 0.04 m take the carrier from x = -3 to 0, right inside the crate.
    RunSteps(75); // through the crate's place, carrying only a trigger
    EXPECT_NEAR(body.Velocity().x, 2, 1e-3f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 0, 1e-3f) << "a trigger pushes nothing";
    carrier.GetTransform().SetPosition(Vector3(-3, 0.5f, 0));
    Box(carrier);
    RunSteps(100);
    EXPECT_GT(crate.GetTransform().Position().x, 1.5f) << "a solid collider makes it push";
}

TEST_F(RigidBodyTest, CollidersOnChildrenMoveWithTheirBody) {
    Ground();
    SceneObject& cart = At("Cart", Vector3(0, 3, 0));
    // The body comes before any collider exists; boxes added to the children later must still join
    // it.
    RigidBody& body = Body(cart, 100);
    SceneObject& left = At("Left", Vector3(-1, 0, 0), &cart);
    Box(left);
    SceneObject& right = At("Right", Vector3(1, 0, 0), &cart);
    Box(right);
    Simulate(3);
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.5f, 0.02f) << "lands on the children's boxes";
    EXPECT_EQ(left.GetComponent<BoxCollider>()->AttachedBody(), &body);
    EXPECT_NEAR(right.GetTransform().Position().x, 1, 1e-3f);
}

TEST_F(RigidBodyTest, DisabledColliderNeitherCollidesNorCounts) {
    struct Case {
        const char* what;
        bool groundOn, crateOn;
    };
    for (const Case& c :
         {Case{"ground disabled", false, true}, Case{"crate's collider disabled", true, false}}) {
        SCOPED_TRACE(c.what);
        SceneObject& ground = Ground();
        ground.AddComponent<EventLog>();
        ground.GetComponent<BoxCollider>()->SetEnabled(c.groundOn);
        SceneObject& crate = At("Crate", Vector3(0, 2, 0));
        Box(crate).SetEnabled(c.crateOn);
        crate.AddComponent<EventLog>();
        Body(crate, 5);
        // Free fall for 1.5 s covers about 11 m, ending near y = -9; a crate that landed would
        // stay at 0.5.
        Simulate(1.5f);
        EXPECT_LT(crate.GetTransform().Position().y, -5) << "falls through";
        EXPECT_THAT(TakeJournal(), testing::IsEmpty());
        Destroy(ground);
        Destroy(crate);
        Step();
    }
}

} // namespace
} // namespace bg::test
