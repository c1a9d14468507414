/*
 * Runs the real level scene headless and checks when its intro ends and what that changes: the
 * driving camera, the objective panel, the music volume and the skip button. The tests load a
 * level, advance simulated frames around an expected moment and read the state by object path. An
 * intro that runs its length hides only its content, while the skip button hides the whole
 * cutscene object and brings up an interstitial.
 */
#include "story/CutSceneManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace bg::test {
namespace {

constexpr const char* kSkip = "CutScenes/SkipCanvas/SkipButton";

// The level scene's intro, the cutscene manager's first child, from the level's start.
class CutSceneTest : public GameSceneTest {
protected:
    CutSceneTest() {
        // Set before Load, which copies the settings into the game; the short delays let the
        // interstitial arrive well before the skip at six seconds.
        sdk.ads.latencySeconds = 0.1;
        sdk.consent.latencySeconds = 0.1;
    }
    void StartLevel(int level) { Load("Level", {.level = level}); }
    // Looks through the parents too, so it is true whether the content itself or the whole of
    // CutScenes was hidden.
    bool Ended() const { return !Active("CutScenes/IntroContent"); }
    bool Objective() const { return ActiveSelf("Canvas/ObjectivePanel"); }
    bool DrivingCamera() const { return Get<Camera>("VehicleCameraRig/Pivot/Eye").Enabled(); }
    float MusicVolume() const { return Get<AudioSource>("GameManager/Music").volume; }
};

TEST_F(CutSceneTest, TheSkipButtonComesAfterFiveSecondsWhateverTheLevel) {
    for (int level : {1, 3, 7}) {
        SCOPED_TRACE(level);
        StartLevel(level);
        // At 60 frames a second this is 294 frames, and the next 12 reach 5.1 s, so the button
        // must appear within that window.
        Simulate(4.9f);
        EXPECT_FALSE(ActiveSelf(kSkip));
        Simulate(0.2f);
        EXPECT_TRUE(ActiveSelf(kSkip));
    }
}

TEST_F(CutSceneTest, TheIntroPlaysForItsLevelsLengthThenShowsTheObjective) {
    struct Case {
        int level;
        float seconds;
        bool skipHidden; // the end of the intro takes the skip button away
    };
    const std::vector<Case> cases = {
        {1, 56.5f, true}, {2, 36.5f, false}, {3, 30, false}, {4, 43, false}, {5, 43, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        Step(2);
        EXPECT_FLOAT_EQ(MusicVolume(), 0.1f) << "quiet from the second frame";
        // With the two frames above, level 1 is now at about 56.43 s and the next run takes it to
        // 56.63 s, either side of its 56.5 s.
        Simulate(c.seconds - 0.1f);
        EXPECT_FALSE(Ended());
        EXPECT_FALSE(DrivingCamera());
        EXPECT_FALSE(Objective());
        Simulate(0.2f);
        EXPECT_TRUE(Ended());
        EXPECT_TRUE(ActiveSelf("CutScenes")) << "only the content is hidden";
        EXPECT_TRUE(DrivingCamera());
        EXPECT_TRUE(Objective());
        EXPECT_EQ(ActiveSelf(kSkip), !c.skipHidden);
        if (!c.skipHidden) {
            EXPECT_EQ(Get<Button>(kSkip).shortcuts, Get<CutSceneManager>("CutScenes").skipKeysAfterIntro);
            EXPECT_THAT(Get<Button>(kSkip).shortcuts, ::testing::Not(::testing::Contains(Key::Enter)))
                << "the driving HUD's keys are not the skip button's";
        }
        EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);
    }
}

TEST_F(CutSceneTest, SkippingEndsTheIntroAtOnceAndShowsAnInterstitial) {
    StartLevel(2);
    Simulate(6);
    ASSERT_FALSE(Network().ShowingFullScreen());

    Play(std::string("click ") + kSkip);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(ActiveSelf("CutScenes"));
    EXPECT_FALSE(ActiveSelf(kSkip));
    EXPECT_TRUE(Objective());
    EXPECT_TRUE(DrivingCamera());
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);
    ASSERT_TRUE(Network().ShowingFullScreen()) << "the interstitial loaded at start-up is shown";
    EXPECT_EQ(Network().ShowingFullScreen()->format, AdFormat::Interstitial);

    Network().CloseFullScreen();
    Play("click Canvas/ObjectivePanel/Card/Content/GoButton");
    EXPECT_FALSE(Objective());
    // Six seconds have run already, so this goes past level 2's 36.5 s, when an end still pending
    // would show the panel again.
    Simulate(40);
    EXPECT_FALSE(Objective()) << "the end of the intro never comes";
}

TEST_F(CutSceneTest, ALevelWithoutAnIntroKeepsItsContentAndTheMusicUp) {
    StartLevel(0);
    Step(2);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f) << "down to 0.1 and up again in the same frame";
    Simulate(60);
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(Objective());
    EXPECT_TRUE(ActiveSelf(kSkip));
}

} // namespace
} // namespace bg::test
