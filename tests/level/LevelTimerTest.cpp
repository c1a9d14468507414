/*
 * Checks the level clock in the real level scene: the limit each level starts with, how the
 * remaining seconds become text, and when running out fails the level. Tests start a level, often
 * write the remaining time straight into the timer, then step frames and read the display or watch
 * for the fail panel. StartLevel has already used one frame of the limit, which exact expectations
 * must allow for.
 */
#include "level/TimerTest.h"

#include "level/GameManagr_ForBus.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

// The level scene as it loads, its first frame run.
class LevelTimerTest : public GameSceneTest {
protected:
    void StartLevel(int level = 1) {
        Load("Level", {.level = level});
        Step();
    }
    // Frames until the fail panel appears, or -1 within `limit` frames.
    int FramesUntilFail(int limit) {
        // Steps before looking, so the smallest result is 1, and a panel that is already showing
        // also gives 1.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (ActiveSelf("Canvas/LevelFailPanel"))
                return frame;
        }
        return -1;
    }
    TimerTest& Timer() const { return Get<TimerTest>("LevelTimer"); }
    GameManagr_ForBus& Gm() const { return Get<GameManagr_ForBus>("GameManager"); }
    std::string TimeShown() const { return Get<Text>("Canvas/DrivingHud/Hud/Info/Time").text; }
};

TEST_F(LevelTimerTest, TheFirstFrameShowsTheLimitLessOneFrameAndTheLevelNumber) {
    struct Case {
        int level;
        const char* shown;
    };
    // Level 1 has 270 seconds, or 4:30; one frame later slightly less is left, and dropping the
    // fraction shows 04:29. Each further level adds ten seconds.
    const std::vector<Case> cases = {{1, "04:29"}, {2, "04:39"}, {3, "04:49"}, {4, "04:59"}, {5, "05:09"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        EXPECT_EQ(TimeShown(), c.shown);
        EXPECT_EQ(Get<Text>("Canvas/DrivingHud/Hud/Info/LevelNo").text, " " + std::to_string(c.level));
        // The text keeps the full limit, 270 for level 1, although the clock has begun to run.
        EXPECT_EQ(Timer().str, std::to_string(260 + 10 * c.level));
        EXPECT_TRUE(Timer().isTimer);
    }
}

TEST_F(LevelTimerTest, SixtyAndAHalfSecondsLeftShowOneMinute) {
    StartLevel();
    Simulate(270 - 60.5f - kDt); // the first frame has run already
    // The tolerance keeps the time between 60 and 61, where the display must read 01:00; rounding
    // 60.5 up would show 01:01.
    EXPECT_NEAR(Timer().timer, 60.5f, 0.1f);
    EXPECT_EQ(TimeShown(), "01:00");
    EXPECT_EQ(Timer().timerMinuts, 1);
    EXPECT_EQ(Timer().timerSeconds, 0);
}

TEST_F(LevelTimerTest, TheDisplayKeepsTheTwoDigitPatternBelowZero) {
    struct Case {
        float left;
        const char* shown;
    };
    // Minutes and seconds are each rounded down, and the seconds keep the sign of the time. So -61
    // gives -2 minutes, since -61 / 60 is just below -1, and a remainder of -1 second.
    const std::vector<Case> cases = {
        {59.99f, "00:59"}, {0.5f, "00:00"}, {-0.5f, "-01:-01"}, {-61, "-02:-01"}, {-600, "-10:00"}};
    StartLevel();
    Timer().isTimer = false; // spent: only the display is under test
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Time::SetTimeScale(0); // holds the time where it is set
        Timer().timer = c.left;
        Step();
        EXPECT_EQ(TimeShown(), c.shown);
    }
}

TEST_F(LevelTimerTest, RunningOutFailsTheLevelOnceAndStopsTheClockAtZero) {
    StartLevel();
    Timer().timer = 0.04f;
    // With frames of a sixtieth of a second, 0.04 falls to about 0.023, then 0.007, and passes
    // zero in the third.
    EXPECT_EQ(FramesUntilFail(10), 3);
    EXPECT_FALSE(Timer().isTimer);
    EXPECT_EQ(Time::TimeScale(), 1) << "loadFail froze time and LevelFail released it";
    EXPECT_EQ(Get<Text>("Canvas/LevelFailPanel/Card/Row2/TotalRewardF").text, "2,000");

    // Hidden so that a second failure would have to show it again; left on, the next count would
    // return 1 at once.
    At("Canvas/LevelFailPanel").SetActive(false);
    EXPECT_EQ(FramesUntilFail(3 * 60), -1) << "fails once only";
    EXPECT_EQ(Timer().timer, 0);
    EXPECT_EQ(TimeShown(), "00:00");
}

TEST_F(LevelTimerTest, ACompletedLevelIsNeverFailedAndItsClockStops) {
    StartLevel();
    Gm().LevelComplete();
    Timer().timer = 0.04f;
    EXPECT_EQ(FramesUntilFail(60), -1);
    EXPECT_TRUE(ActiveSelf("Canvas/LevelCompletePanel"));
    // An exact comparison, since not one frame may be taken off. The display still follows the
    // timer, and 0.04 reads as 00:00.
    EXPECT_EQ(Timer().timer, 0.04f);
    EXPECT_EQ(TimeShown(), "00:00");
}

TEST_F(LevelTimerTest, ThePausePanelHoldsTheTime) {
    StartLevel();
    Simulate(1);
    Gm().Pause();
    const float before = Timer().timer;
    const std::string shown = TimeShown();
    Simulate(10);
    EXPECT_EQ(Timer().timer, before);
    EXPECT_EQ(TimeShown(), shown);

    Timer().timer = 0.04f;
    EXPECT_EQ(FramesUntilFail(60), -1) << "a paused player cannot lose the level";
    Gm().Resume();
    // Again three frames, as without a pause, so the 60 paused frames used up none of the 0.04.
    EXPECT_EQ(FramesUntilFail(10), 3);
}

TEST_F(LevelTimerTest, TheTimeCountsInScaledTime) {
    StartLevel();
    const float start = Timer().timer;
    Time::SetTimeScale(2);
    Simulate(1);
    // One simulated second at double speed takes two seconds off the clock.
    EXPECT_NEAR(Timer().timer, start - 2, 1e-3f);
    Gm().Restart(); // the loading countdown holds the time scale at 0
    const float frozen = Timer().timer;
    Simulate(2);
    EXPECT_EQ(Timer().timer, frozen);
}

} // namespace
} // namespace bg::test
