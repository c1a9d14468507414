#include "platform/input/MotionSensor.h"

#include <gtest/gtest.h>

namespace bg {
namespace {

constexpr float kG = 9.80665f;

// Readings as a sensor gives them (the reaction to gravity, the device's axes), for a phone whose
// right-hand side, in the way the player holds it, is tipped down: the game reads +x, as the
// console's `tilt 0.5 0 -0.87` does, whichever way up the screen was turned.
TEST(MotionSensorTest, TippingTheHeldRightSideDownReadsPositiveXInEveryTurn) {
    const float tip = 0.5f * kG, flat = 0.866f * kG;
    const struct {
        const char* turn;
        float angle;
        Vector3 reading;
    } cases[] = {
        {"upright", 0, {-tip, 0, flat}},             // the device's right edge is the held right
        {"landscape", 90, {0, tip, flat}},           // turned anticlockwise: its bottom edge is
        {"upside down", 180, {tip, 0, flat}},        // its left edge is
        {"landscape flipped", 270, {0, -tip, flat}}, // its top edge is
        {"landscape flipped, as iOS names it", -90, {0, -tip, flat}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        const Vector3 game = MotionSensor::GameAcceleration(c.reading, c.angle);
        EXPECT_NEAR(game.x, 0.5f, 1e-4f);
        EXPECT_NEAR(game.y, 0, 1e-4f);
        EXPECT_NEAR(game.z, -0.866f, 1e-4f);
    }
}

TEST(MotionSensorTest, LyingFaceUpReadsGravityStraightIntoTheScreen) {
    const Vector3 game = MotionSensor::GameAcceleration({0, 0, kG}, 90);
    EXPECT_NEAR(game.x, 0, 1e-6f);
    EXPECT_NEAR(game.y, 0, 1e-6f);
    EXPECT_FLOAT_EQ(game.z, -1);
}

} // namespace
} // namespace bg
