/*
 * Drives a traffic car along a lane of points and checks that it visits them in order, starts
 * again at the first, and brakes for bodies but not for scenery. Each test builds its lane and car
 * in the scene and then reads the car's current point, position and speed as frames run.
 */
#include "characters/TrafficCar.h"
#include "characters/EditorPath.h"
#include "tests/characters/CharacterTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace bg::test {
namespace {

class TrafficCarTest : public CharacterTest {
protected:
    EditorPath& Lane(const std::vector<Vector3>& points) {
        auto& lane = Create("Lane").AddComponent<EditorPath>();
        for (const Vector3& p : points)
            lane.path_objs.push_back(&At("Point", p, &lane.Owner()));
        return lane;
    }
    /// A car as the prefab builds it: kinematic body, solid box, tag "Traffic".
    TrafficCar& Car(EditorPath& lane, const Vector3& at) {
        SceneObject& object = At("Car", at);
        object.SetTag("Traffic");
        Body(object, 1200, true, false);
        Box(object, Vector3(1.8f, 1.3f, 4.2f)).center = Vector3(0, 0.8f, 0);
        auto& car = object.AddComponent<TrafficCar>();
        car.lane = &lane;
        return car;
    }
};

TEST_F(TrafficCarTest, TheCarDrivesRoundItsLaneInOrderAndLoops) {
    EditorPath& lane = Lane({Vector3(0, 0, 30), Vector3(30, 0, 30), Vector3(30, 0, 0), Vector3(0, 0, 0)});
    TrafficCar& car = Car(lane, Vector3(0));
    std::vector<int> visited{car.currentPoint};
    // The bound of 2400 frames ends the loop if the car gets stuck, and the comparison then fails
    // on the short list. Six entries are enough to show the wrap from point 3 to 0 and the move on
    // to 1.
    for (int frame = 0; frame < 60 * 40 && visited.size() < 6; ++frame) {
        Step();
        if (car.currentPoint != visited.back())
            visited.push_back(car.currentPoint);
    }
    EXPECT_THAT(visited, ::testing::ElementsAre(0, 1, 2, 3, 0, 1));
    EXPECT_NEAR(car.CurrentSpeed(), car.speed, 1e-4f);
}

TEST_F(TrafficCarTest, TheCarStopsBehindABodyAndMovesOffOnceTheWayIsClear) {
    EditorPath& lane = Lane({Vector3(0, 0, 200)});
    TrafficCar& car = Car(lane, Vector3(0));
    SceneObject& bus = Bus(Vector3(0, 0, 40));
    Simulate(12);
    EXPECT_EQ(car.CurrentSpeed(), 0);
    // The gap runs from the rear of the bus, 6 behind its centre at z = 34, to the car's front,
    // 2.1 ahead of its centre, which is half the 4.2 long box.
    const float gap = (40 - 6) - (car.GetTransform().Position().z + 2.1f);
    EXPECT_GT(gap, 0.5f) << "stopped short of the bus";
    EXPECT_LT(gap, car.lookAhead);
    Destroy(bus);
    Simulate(3);
    EXPECT_NEAR(car.CurrentSpeed(), car.speed, 1e-4f);
}

// The wall stands across the lane but is given only a box and no body, unlike the car itself.
TEST_F(TrafficCarTest, StaticSceneryAheadDoesNotStopTheCar) {
    EditorPath& lane = Lane({Vector3(0, 0, 200)});
    TrafficCar& car = Car(lane, Vector3(0));
    Box(At("Wall", Vector3(0, 1, 20)), Vector3(10, 2, 1)); // say, a building beyond a bend
    Simulate(2);
    EXPECT_NEAR(car.CurrentSpeed(), car.speed, 1e-4f);
}

} // namespace
} // namespace bg::test
