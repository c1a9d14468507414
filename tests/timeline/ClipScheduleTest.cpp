#include "platform/timeline/ClipSchedule.h"

#include <gtest/gtest.h>

#include <string>

namespace bg {
namespace {

struct Case {
    double time;
    float weight;
    bool playing;
};

void ExpectSamples(const ClipSchedule& schedule, std::size_t clip, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("clip " + std::to_string(clip) + " at " + std::to_string(c.time));
        const ClipSample s = schedule.Sample(clip, c.time);
        EXPECT_NEAR(s.weight, c.weight, 1e-6);
        EXPECT_EQ(s.playing, c.playing);
    }
}

TEST(ClipSchedule, EaseRampsAreLinearAndTheRangeIsHalfOpen) {
    const ClipSchedule schedule({{.start = 1, .duration = 4, .easeIn = 1, .easeOut = 2}});
    ExpectSamples(schedule, 0,
                  {{0.5, 0, false},
                   {1, 0, true},
                   {1.5, 0.5f, true},
                   {2, 1, true},
                   {3, 1, true},
                   {4, 0.5f, true},
                   {4.5, 0.25f, true},
                   {5, 0, false},
                   {6, 0, false}});
}

TEST(ClipSchedule, WithoutEasesAClipHasFullWeightAndOverlappingRampsTakeTheLower) {
    const ClipSchedule schedule(
        {{.start = 0, .duration = 2}, {.start = 0, .duration = 1, .easeIn = 0.8f, .easeOut = 0.8f}});
    ExpectSamples(schedule, 0, {{0, 1, true}, {1.999, 1, true}, {2, 0, false}});
    ExpectSamples(schedule, 1, {{0.2, 0.25f, true}, {0.5, 0.625f, true}, {0.8, 0.25f, true}});
}

TEST(ClipSchedule, ExtrapolationHoldsTheEdgeWeightThroughTheGapUpToTheNeighbours) {
    const ClipSchedule schedule({{.start = 0, .duration = 1, .extrapolateAfter = true},
                                 {.start = 3, .duration = 1, .easeIn = 1, .extrapolateBefore = true},
                                 {.start = 5, .duration = 1, .easeOut = 0.5f, .extrapolateAfter = true}});
    // The first holds its full weight after it ends, until the second begins.
    ExpectSamples(schedule, 0, {{2, 1, true}, {2.999, 1, true}, {3, 0, false}});
    // The second holds its first weight (0, it eases in) back to the first's end, not over it.
    ExpectSamples(schedule, 1,
                  {{0.5, 0, false}, {1, 0, true}, {2.5, 0, true}, {3.5, 0.5f, true}, {4.5, 0, false}});
    // The last holds its last weight (0, it eases out) to the end of any timeline.
    ExpectSamples(schedule, 2, {{4.5, 0, false}, {7, 0, true}, {1000, 0, true}});
}

} // namespace
} // namespace bg
