#include "level/TimerTest.h"

#include "tests/level/LevelTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

class LevelTimerTest : public LevelTest {
protected:
    // Frames until the fail panel appears, or -1 within `limit` frames.
    int FramesUntilFail(const Level& l, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (l.failPanel->ActiveSelf())
                return frame;
        }
        return -1;
    }
};

TEST_F(LevelTimerTest, TheFirstFrameShowsTheLimitLessOneFrameAndTheLevelNumber) {
    struct Case {
        int level;
        const char* shown;
    };
    const std::vector<Case> cases = {{1, "04:29"}, {2, "04:39"}, {3, "04:49"}, {4, "04:59"}, {5, "05:09"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MM_::levelNo = c.level;
        LoadLevelScene();
        Level l = StartedLevel();
        EXPECT_EQ(l.timeText->text, c.shown);
        EXPECT_EQ(l.levelText->text, " " + std::to_string(c.level));
        EXPECT_EQ(l.timer->str, std::to_string(260 + 10 * c.level));
        EXPECT_TRUE(l.timer->isTimer);
    }
}

TEST_F(LevelTimerTest, SixtyAndAHalfSecondsLeftShowOneMinute) {
    Level l = StartedLevel();
    Simulate(270 - 60.5f - kDt); // the first frame has run already
    EXPECT_NEAR(l.timer->timer, 60.5f, 0.1f);
    EXPECT_EQ(l.timeText->text, "01:00");
    EXPECT_EQ(l.timer->timerMinuts, 1);
    EXPECT_EQ(l.timer->timerSeconds, 0);
}

TEST_F(LevelTimerTest, TheDisplayKeepsTheTwoDigitPatternBelowZero) {
    struct Case {
        float left;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {59.99f, "00:59"}, {0.5f, "00:00"}, {-0.5f, "-01:-01"}, {-61, "-02:-01"}, {-600, "-10:00"}};
    Level l = StartedLevel();
    l.timer->isTimer = false; // spent: only the display is under test
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Time::SetTimeScale(0); // holds the time where it is set
        l.timer->timer = c.left;
        Step();
        EXPECT_EQ(l.timeText->text, c.shown);
    }
}

TEST_F(LevelTimerTest, RunningOutFailsTheLevelOnceAndStopsTheClockAtZero) {
    Level l = StartedLevel();
    l.timer->timer = 0.04f;
    EXPECT_EQ(FramesUntilFail(l, 10), 3);
    EXPECT_FALSE(l.timer->isTimer);
    EXPECT_EQ(Time::TimeScale(), 1) << "loadFail froze time and LevelFail released it";
    EXPECT_EQ(l.failRewards[2]->text, "2,000");

    l.failPanel->SetActive(false);
    EXPECT_EQ(FramesUntilFail(l, 3 * 60), -1) << "fails once only";
    EXPECT_EQ(l.timer->timer, 0);
    EXPECT_EQ(l.timeText->text, "00:00");
}

TEST_F(LevelTimerTest, ACompletedLevelIsNeverFailedAndItsClockStops) {
    Level l = StartedLevel();
    l.gm->LevelComplete();
    l.timer->timer = 0.04f;
    EXPECT_EQ(FramesUntilFail(l, 60), -1);
    EXPECT_TRUE(l.completePanel->ActiveSelf());
    EXPECT_EQ(l.timer->timer, 0.04f);
    EXPECT_EQ(l.timeText->text, "00:00");
}

TEST_F(LevelTimerTest, ThePausePanelHoldsTheTime) {
    Level l = StartedLevel();
    Simulate(1);
    l.gm->Pause();
    const float before = l.timer->timer;
    const std::string shown = l.timeText->text;
    Simulate(10);
    EXPECT_EQ(l.timer->timer, before);
    EXPECT_EQ(l.timeText->text, shown);

    l.timer->timer = 0.04f;
    EXPECT_EQ(FramesUntilFail(l, 60), -1) << "a paused player cannot lose the level";
    l.gm->Resume();
    EXPECT_EQ(FramesUntilFail(l, 10), 3);
}

TEST_F(LevelTimerTest, TheTimeCountsInScaledTime) {
    Level l = StartedLevel();
    const float start = l.timer->timer;
    Time::SetTimeScale(2);
    Simulate(1);
    EXPECT_NEAR(l.timer->timer, start - 2, 1e-3f);
    l.gm->Restart(); // the loading countdown holds the time scale at 0
    const float frozen = l.timer->timer;
    Simulate(2);
    EXPECT_EQ(l.timer->timer, frozen);
}

} // namespace
} // namespace bg::test
