/*
 * Checks who is told about a collision, how often, and with what normal, point and speed.
 * Colliders and bodies are set in motion, the engine runs for a while, and the EventLog behaviours
 * on the objects fill a shared journal and a list of contacts. The journal shows who heard of
 * whom; the matching contact holds the measurements.
 */
#include "tests/physics/PhysicsTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using ::testing::UnorderedElementsAre;

class ContactTest : public PhysicsTest {
protected:
    // A unit box without gravity, so it keeps the given velocity in a straight line until it hits
    // something.
    SceneObject& Crate(const std::string& name, const Vector3& at, const Vector3& velocity) {
        SceneObject& crate = At(name, at);
        Box(crate);
        crate.AddComponent<EventLog>();
        Body(crate, 10, false, false).SetVelocity(velocity);
        return crate;
    }
    // Finds the first contact heard by that object. Journal and contact list share an index only
    // while no trigger events are logged, since those add a journal line but no contact. The colon
    // after the name keeps "Car" from matching "Cart".
    static const Contact& HeardBy(const std::string& name) {
        for (std::size_t i = 0; i < EventLog::journal.size(); ++i)
            if (EventLog::journal[i].starts_with(name + ":contact"))
                return EventLog::contacts[i];
        throw std::runtime_error("no contact heard by " + name);
    }
};

TEST_F(ContactTest, HittingAWallReportsOneContactEachSide) {
    SceneObject& wall = At("Wall", Vector3(0, 0, 0));
    Box(wall, Vector3(1, 4, 4));
    wall.AddComponent<EventLog>();
    // The crate's front face starts at x -2.5 and the wall's at -0.5, so they meet after 2 units,
    // or 0.4 s at speed 5.
    Crate("Crate", Vector3(-3, 0, 0), Vector3(5, 0, 0));
    RunSteps(60);
    // Neither the step number after the @ nor the order of the two reports is fixed, so only the
    // beginnings are compared.
    EXPECT_THAT(EventLog::journal, UnorderedElementsAre(testing::StartsWith("Crate:contact:Wall@"),
                                                        testing::StartsWith("Wall:contact:Crate@")));
    const Contact& seenByCrate = HeardBy("Crate");
    EXPECT_NEAR(seenByCrate.normal.x, -1, 1e-3f) << "points from the wall toward the crate";
    EXPECT_NEAR(seenByCrate.relativeSpeed, 5, 0.05f) << "the speed of the impact, not after it";
    EXPECT_NEAR(seenByCrate.point.x, -0.5f, 0.05f);
    EXPECT_NEAR(HeardBy("Wall").normal.x, 1, 1e-3f);
    // The value is the listener's own velocity minus the other's: 0 - 5 for the wall. In the next
    // test the left crate hears 3 - (-3) = 6.
    EXPECT_NEAR(HeardBy("Wall").relativeVelocity.x, -5, 0.05f);
}

TEST_F(ContactTest, TwoBodiesMeetingReportOneContactEach) {
    Crate("Left", Vector3(-2, 0, 0), Vector3(3, 0, 0));
    Crate("Right", Vector3(2, 0, 0), Vector3(-3, 0, 0));
    RunSteps(60);
    EXPECT_THAT(EventLog::journal, UnorderedElementsAre(testing::StartsWith("Left:contact:Right@"),
                                                        testing::StartsWith("Right:contact:Left@")));
    EXPECT_NEAR(HeardBy("Left").relativeSpeed, 6, 0.1f);
    EXPECT_NEAR(HeardBy("Left").relativeVelocity.x, 6, 0.1f);
}

TEST_F(ContactTest, RestingContactIsReportedOnceThoughTheBodySleeps) {
    Ground().AddComponent<EventLog>();
    SceneObject& crate = At("Crate", Vector3(0, 1, 0));
    Box(crate);
    crate.AddComponent<EventLog>();
    RigidBody& body = Body(crate, 10);
    Simulate(5);
    // Makes sure the body really fell asleep, so the single report below covers that change too.
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_THAT(EventLog::journal, UnorderedElementsAre(testing::StartsWith("Crate:contact:Ground@"),
                                                        testing::StartsWith("Ground:contact:Crate@")));
}

TEST_F(ContactTest, ContactWithAChildColliderNamesTheChildAndReachesTheBody) {
    Ground().AddComponent<EventLog>();
    SceneObject& cart = At("Cart", Vector3(0, 2, 0));
    // The log sits beside the body and the collider on the child. The cart hears of the contact
    // because the body is its own, while the ground is told the name of the collider it touched.
    cart.AddComponent<EventLog>();
    Body(cart, 10);
    SceneObject& wheel = At("Wheel", Vector3(0, -0.5f, 0), &cart);
    wheel.AddComponent<SphereCollider>();
    Simulate(2);
    EXPECT_THAT(EventLog::journal, UnorderedElementsAre(testing::StartsWith("Cart:contact:Ground@"),
                                                        testing::StartsWith("Ground:contact:Wheel@")));
}

} // namespace
} // namespace bg::test
