/*
 * Tests how an agent stands, walks and stops on a flat rectangular surface in a live scene. The
 * tests place the agent's object by hand, give it a destination, let simulated time pass and read
 * back its position, heading and path. The agent is never handed the surface, so it has to find
 * one in the scene, which is why disabling the surface changes its answers.
 */
#include "platform/timeline/NavAgent.h"
#include "platform/core/Time.h"
#include "platform/timeline/NavSurface.h"
#include "tests/support/SceneTest.h"

#include <string>

namespace bg::test {
namespace {

// A 10 x 6 surface centred on (2, 1, 0): X from -3 to 7, Z from -3 to 3, plane at y = 1.
class NavAgentTest : public SceneTest {
protected:
    NavAgentTest() {
        ground.GetTransform().SetPosition({2, 1, 0});
        surface = &ground.AddComponent<NavSurface>();
        surface->size = {10, 6};
        surface->height = 0.5f;
        agent = &walker.AddComponent<NavAgent>();
    }
    void PlaceAgent(Vector3 at) { walker.GetTransform().SetPosition(at); }
    Vector3 At() const { return walker.GetTransform().Position(); }

    SceneObject& ground = Create("Ground");
    SceneObject& walker = Create("Walker");
    NavSurface* surface = nullptr;
    NavAgent* agent = nullptr;
};

TEST_F(NavAgentTest, StandsOnTheSurfaceWithinItsRectangleAndHeight) {
    struct Case {
        const char* where;
        Vector3 at;
        bool on;
    };
    // The height of 0.5 reaches both ways from the plane at y = 1, so 0.6 and 1.5 are on while 0.4
    // and 1.6 are off. The corner case shows that the rectangle's edges count as inside.
    for (const Case& c : {Case{"centre", {2, 1, 0}, true}, Case{"corner", {7, 1, 3}, true},
                          Case{"past X", {7.1f, 1, 0}, false}, Case{"past Z", {0, 1, -3.1f}, false},
                          Case{"just above", {0, 1.5f, 0}, true}, Case{"too high", {0, 1.6f, 0}, false},
                          Case{"below", {0, 0.6f, 0}, true}, Case{"too low", {0, 0.4f, 0}, false}}) {
        SCOPED_TRACE(c.where);
        PlaceAgent(c.at);
        EXPECT_EQ(agent->IsOnNavMesh(), c.on);
    }
    PlaceAgent({2, 1, 0});
    surface->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh()) << "a disabled surface carries no one";
    EXPECT_FALSE(agent->SetDestination({4, 1, 0}));
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavAgentTest, WalksStraightAtItsSpeedTurningTowardsWhereItGoes) {
    PlaceAgent({0, 1, 0});
    agent->speed = 2;
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({4, 5, 0}));
    EXPECT_EQ(agent->Destination(), Vector3(4, 1, 0)) << "on the surface's plane";

    // Half a second at speed 2 covers 1 unit, and at 90 degrees a second turns 45.
    Simulate(0.5f);
    EXPECT_NEAR(At().x, 1, 1e-4);
    EXPECT_NEAR(At().z, 0, 1e-4);
    EXPECT_NEAR(walker.GetTransform().EulerAngles().y, 45, 0.1) << "half-way round from +Z to +X";
    Simulate(1);
    EXPECT_NEAR(walker.GetTransform().EulerAngles().y, 90, 0.1);

    // 2.5 s at speed 2 would cover 5 units, but the path is only 4 long, so the walk must end on
    // the destination.
    Simulate(1);
    EXPECT_NEAR(At().x, 4, 1e-4) << "arrives exactly";
    EXPECT_FALSE(agent->HasPath());
    Time::SetTimeScale(0);
    ASSERT_TRUE(agent->SetDestination({0, 1, 0}));
    Simulate(1);
    EXPECT_NEAR(At().x, 4, 1e-4) << "moves by scaled time";
}

TEST_F(NavAgentTest, StopsShortByItsStoppingDistanceAndKeepsToTheSurface) {
    PlaceAgent({0, 1, 0});
    agent->speed = 10;
    agent->stoppingDistance = 1;
    ASSERT_TRUE(agent->SetDestination({100, 1, 50}));
    EXPECT_EQ(agent->Destination(), Vector3(7, 1, 3)) << "the nearest point of the surface";
    // The way is about 7.6 units, so at speed 10 two seconds are ample to come to rest 1 unit
    // short.
    Simulate(2);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(glm::length(Vector3(7, 1, 3) - At()), 1, 1e-4);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

} // namespace
} // namespace bg::test
