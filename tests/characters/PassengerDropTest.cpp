/*
 * Checks the walk of a passenger who leaves the parked bus and ends at a place of its own. The
 * fixture lays out a three-point path, builds the figure on it with the walker not yet enabled,
 * starts the level and then freezes the bus, so a test has only to enable the walker and let time
 * run. The outcome is read from the figure's position and animator state, and after the full walk
 * also from the bus, which must stay as parked.
 */
#include "characters/PassengerDrop.h"

#include "tests/level/RouteTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace bg::test {
namespace {

// Bus 1 parked at the drop-off stop with a passenger seated inside, its walk leading out of the
// door to its place at the destination.
class PassengerDropTest : public RouteTest {
protected:
    PassengerDropTest() {
        group = &Create("Peoples1", l.root);
        place = &Point("Place", Vector3(10, 0, 45));
        place->GetTransform().SetEulerAngles(Vector3(0, 45, 0));
        SceneObject& doorStep = Point("DoorStep", Vector3(2, 0, 40));
        SceneObject& pavement = Point("Pavement", Vector3(8, 0, 40));
        figure = MakeFigure(*group, Vector3(0, 0, 40), {&doorStep, &pavement, place}, *place);
        Start();
        bus->GetComponent<RigidBody>()->SetKinematic(true);
        l.controls->SetActive(false);
        vehicle->KillEngine();
    }
    SceneObject* group = nullptr;
    SceneObject* place = nullptr;
    Figure figure;
};

TEST_F(PassengerDropTest, TheFigureWalksEveryPointToItsPlaceAndStaysStandingThere) {
    figure.drop->SetEnabled(true);
    Step();
    EXPECT_EQ(figure.animator->CurrentState(), "Walk");
    // Via the pavement: 2 + 6 + about 5.4 units at 2 units a second.
    Simulate(3);
    EXPECT_NEAR(figure.object->GetTransform().Position().x, 6, 0.1f) << "still on the pavement leg";
    Simulate(5);
    EXPECT_EQ(figure.animator->CurrentState(), "Idle");
    EXPECT_EQ(figure.object->GetTransform().Position(), place->GetTransform().Position());
    EXPECT_NEAR(figure.object->GetTransform().EulerAngles().y, 45, 1e-2f);

    // The figure arrived about 6.7 seconds in (13.4 units at 2 a second), so by the end of this
    // wait over six seconds have passed, longer than the four after which a boarding passenger
    // hands the bus back.
    Simulate(5);
    EXPECT_EQ(figure.object->GetTransform().Position(), place->GetTransform().Position());
    EXPECT_NE(figure.object->GetComponent<PassengerDrop>(), nullptr) << "it stays";
    EXPECT_EQ(group->Parent(), l.root) << "nothing is handed back";
    EXPECT_TRUE(bus->GetComponent<RigidBody>()->isKinematic);
    EXPECT_FALSE(l.controls->ActiveSelf());
    EXPECT_FALSE(vehicle->EngineRunning());
}

TEST_F(PassengerDropTest, ADisabledWalkerNeverMoves) {
    Simulate(2);
    EXPECT_EQ(figure.object->GetTransform().Position(), Vector3(0, 0, 40));
    EXPECT_EQ(figure.animator->CurrentState(), "Idle");
}

} // namespace
} // namespace bg::test
