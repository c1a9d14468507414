#include "platform/core/Registry.h"
#include "story/CutSceneManager.h"

#include "platform/ui/Button.h"
#include "story/StoryClasses.h"
#include "tests/level/LevelTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

class CutSceneTest : public LevelTest {
protected:
    // The level with its intro object last, as in the level scene.
    void StartWithIntro(int level) {
        MM_::levelNo = level;
        LoadLevelScene();
        l = BuildLevel();
        SceneObject& intro = Create("CutScene", l.root);
        cutScene = &intro.AddComponent<CutSceneManager>();
        cutScene->skipKeysAfterIntro = {Key::Backspace};
        skipKeys = &l.skipButton->AddComponent<Button>();
        skipKeys->shortcuts = {Key::Enter, Key::Backspace};
        content = &Create("IntroContent", &intro);
        l.music->volume = 1;
        StartLevel(l);
    }
    bool Ended() const { return !content->ActiveInHierarchy(); }

    Level l;
    CutSceneManager* cutScene = nullptr;
    Button* skipKeys = nullptr;
    SceneObject* content = nullptr;
};

TEST_F(CutSceneTest, TheSkipButtonComesAfterFiveSecondsWhateverTheLevel) {
    for (int level : {1, 3, 7}) {
        SCOPED_TRACE(level);
        StartWithIntro(level);
        Simulate(4.9f);
        EXPECT_FALSE(l.skipButton->ActiveSelf());
        Simulate(0.2f);
        EXPECT_TRUE(l.skipButton->ActiveSelf());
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
        StartWithIntro(c.level);
        Step();
        EXPECT_FLOAT_EQ(l.music->volume, 0.1f) << "quiet from the second frame";
        Simulate(c.seconds - 0.1f);
        EXPECT_FALSE(Ended());
        EXPECT_FALSE(l.drivingCamera->Enabled());
        EXPECT_FALSE(l.objectivePanel->ActiveSelf());
        Simulate(0.2f);
        EXPECT_TRUE(Ended());
        EXPECT_TRUE(cutScene->Owner().ActiveSelf()) << "only the content is hidden";
        EXPECT_TRUE(l.drivingCamera->Enabled());
        EXPECT_TRUE(l.objectivePanel->ActiveSelf());
        EXPECT_EQ(l.skipButton->ActiveSelf(), !c.skipHidden);
        if (!c.skipHidden) {
            EXPECT_THAT(skipKeys->shortcuts, ::testing::ElementsAre(Key::Backspace))
                << "the driving HUD's keys are not the skip button's";
        }
        EXPECT_FLOAT_EQ(l.music->volume, 0.4f);
    }
}

TEST_F(CutSceneTest, SkippingEndsTheIntroAtOnceAndShowsAnInterstitial) {
    StartWithIntro(2);
    Simulate(6);
    ASSERT_TRUE(l.skipButton->ActiveSelf());
    ASSERT_FALSE(network.ShowingFullScreen());

    cutScene->SkipFunction();
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(cutScene->Owner().ActiveSelf());
    EXPECT_FALSE(l.skipButton->ActiveSelf());
    EXPECT_TRUE(l.objectivePanel->ActiveSelf());
    EXPECT_TRUE(l.drivingCamera->Enabled());
    EXPECT_FLOAT_EQ(l.music->volume, 0.4f);
    ASSERT_TRUE(network.ShowingFullScreen()) << "the interstitial loaded at start-up is shown";
    EXPECT_EQ(network.ShowingFullScreen()->format, AdFormat::Interstitial);

    l.objectivePanel->SetActive(false); // the player dismisses the objective
    Simulate(40);
    EXPECT_FALSE(l.objectivePanel->ActiveSelf()) << "the end of the intro never comes";
}

TEST_F(CutSceneTest, ALevelWithoutAnIntroKeepsItsContentAndTheMusicUp) {
    StartWithIntro(0);
    Step();
    EXPECT_FLOAT_EQ(l.music->volume, 0.4f) << "down to 0.1 and up again in the same frame";
    Simulate(60);
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(l.objectivePanel->ActiveSelf());
    EXPECT_TRUE(l.skipButton->ActiveSelf());
}

TEST_F(CutSceneTest, TheSkipButtonIsBoundToSkipFunction) {
    Registry registry;
    RegisterStoryClasses(registry);
    const ClassInfo* info = registry.Find("CutSceneManager");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->FindOperation("SkipFunction"));
    const ClassInfo* trigger = registry.Find("MidSceneTrigger");
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->FindField("Delay"));
}

} // namespace
} // namespace bg::test
