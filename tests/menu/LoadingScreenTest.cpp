#include "menu/LoadingScreenManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/menu/MenuSceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace bg::test {
namespace {

// The menu's loading panel, shown as the level selection's Play button shows it.
class LoadingScreenTest : public MenuSceneTest {
protected:
    SceneManager& Scenes() const { return GetEngine().System<SceneManager>(); }
    LoadingScreenManager& Loading() const { return Get<LoadingScreenManager>("Canvas/Loading"); }
    const std::string& Label() const { return Get<Text>("Canvas/Loading/Percent").text; }
    float Bar() const { return Get<Slider>("Canvas/Loading/Bar").value; }

    /// Shows the panel, its bar filling over `loadingTime` seconds (the scene's own unless given).
    void ShowPanel(std::optional<float> loadingTime = std::nullopt) {
        StartMenu();
        if (loadingTime)
            Loading().loadingTime = *loadingTime;
        Mm().LevelPlayButton();
    }

    /// Runs frames of `dt` until the level scene is in (at most `limit`), noting the label after each.
    int RunUntilLevel(float dt, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            GetEngine().RunFrame(dt);
            if (Scenes().ActiveSceneName() == "Level")
                return frame;
            texts.push_back(Label());
            values.push_back(Bar());
        }
        return -1;
    }

    std::vector<std::string> texts;
    std::vector<float> values;
};

TEST_F(LoadingScreenTest, AtAThirtyFramesPerSecondTheBarFillsInNinetyFramesAfterASecondsWait) {
    constexpr float kDt = 1.0f / 30.0f;
    ShowPanel();
    ASSERT_EQ(Loading().loadingTime, 3);
    ASSERT_EQ(Label(), "0%") << "the scene's label before the bar moves";
    const int arrived = RunUntilLevel(kDt, 200);
    ASSERT_GT(arrived, 0);
    // First frame starts the wait; the load begins once a second of game time has gone.
    const auto first = std::find(texts.begin(), texts.end(), "1%");
    ASSERT_NE(first, texts.end());
    const auto waited = first - texts.begin();
    EXPECT_EQ(waited, 30);
    EXPECT_TRUE(std::all_of(texts.begin(), first, [](const std::string& t) { return t == "0%"; }));
    const auto full = std::find(first, texts.end(), "100%");
    ASSERT_NE(full, texts.end());
    EXPECT_EQ(full - first + 1, 90) << "90 frames for the whole bar";
    int previous = 0;
    for (auto it = first; it != full + 1; ++it) {
        const int percent = std::stoi(*it);
        EXPECT_GE(percent - previous, 1) << *it;
        EXPECT_LE(percent - previous, 2) << *it;
        previous = percent;
    }
    // Ninety thirtieths add up to just under 3 in single precision, so the loop runs a 91st
    // frame, at 100% still; the frame after it releases the scene, which is in a frame later.
    EXPECT_EQ(texts.at(static_cast<std::size_t>(full - texts.begin()) + 1), "100%");
    EXPECT_EQ(arrived, 30 + 91 + 2);
    EXPECT_EQ(values.back(), 1);
}

TEST_F(LoadingScreenTest, PercentagesHalfwayBetweenTwoNumbersGoToTheEvenOne) {
    ShowPanel(2);
    ASSERT_GT(RunUntilLevel(0.25f, 40), 0);
    std::vector<std::string> shown;
    for (const std::string& t : texts)
        if (shown.empty() || shown.back() != t)
            shown.push_back(t);
    EXPECT_THAT(shown, ::testing::ElementsAre("0%", "12%", "25%", "38%", "50%", "62%", "75%", "88%", "100%"));
}

TEST_F(LoadingScreenTest, NoLoadingTimeReleasesAtOnceWithAFullBarAndTheScenesText) {
    ShowPanel(0);
    const int arrived = RunUntilLevel(1.0f / 30.0f, 100);
    ASSERT_GT(arrived, 0);
    EXPECT_EQ(arrived, 32) << "a second's wait, then released at once and swapped in a frame later";
    EXPECT_EQ(values.back(), 1);
    EXPECT_EQ(texts.back(), "0%");
}

TEST_F(LoadingScreenTest, HeldGameTimeHoldsTheWaitAndTheBar) {
    ShowPanel();
    Step();
    Time::SetTimeScale(0);
    Simulate(3);
    EXPECT_EQ(Label(), "0%");
    Time::SetTimeScale(1);
    Simulate(1.5f);
    const std::string shown = Label();
    EXPECT_NE(shown, "0%");
    Time::SetTimeScale(0);
    Simulate(5);
    EXPECT_EQ(Label(), shown);
    EXPECT_EQ(Scenes().ActiveSceneName(), "MM");
    Time::SetTimeScale(1);
}

TEST_F(LoadingScreenTest, TheStartUpSceneHandsOverToBuildIndexOne) {
    Launch();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Startup");
    Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "MM");
    EXPECT_EQ(Scenes().ActiveBuildIndex(), 1);
}

} // namespace
} // namespace bg::test
