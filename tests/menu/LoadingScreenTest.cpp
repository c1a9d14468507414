#include "menu/LoadingScreenManager.h"
#include "menu/SceneLoad.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bg::test {
namespace {

class LoadingScreenTest : public SceneTest {
protected:
    LoadingScreenTest() {
        if (!scenes.LoadNow("MM"))
            throw std::runtime_error("the menu scene file did not load");
    }
    ~LoadingScreenTest() override { std::filesystem::remove_all(assetDir); }

    static std::filesystem::path MakeAssets() {
        const auto dir =
            std::filesystem::temp_directory_path() / ("busgame-loading-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Startup", "MM", "Level"]})";
        for (const char* name : {"Startup", "MM", "Level"})
            std::ofstream(dir / "scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
        return dir;
    }

    /// The loading panel, inactive, with the scene's "0%" on its label.
    LoadingScreenManager& BuildPanel(float loadingTime) {
        panel = &Create("Loading");
        panel->SetActive(false);
        auto& loading = panel->AddComponent<LoadingScreenManager>();
        bar = &Create("Bar", panel).AddComponent<Slider>();
        label = &Create("Percent", panel).AddComponent<Text>();
        label->text = "0%";
        loading.progressBar = bar;
        loading.progressText = label;
        loading.loadingTime = loadingTime;
        loading.SceneName = "Level";
        return loading;
    }

    /// Runs frames of `dt` until the level scene is in (at most `limit`), noting the label after each.
    int RunUntilLevel(float dt, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.RunFrame(dt);
            if (scenes.ActiveSceneName() == "Level")
                return frame;
            texts.push_back(label->text);
            values.push_back(bar->value);
        }
        return -1;
    }

    std::filesystem::path assetDir = MakeAssets();
    SceneManager& scenes = engine.AddSystem(std::make_unique<SceneManager>(engine, assetDir.string()));
    SceneObject* panel = nullptr;
    Slider* bar = nullptr;
    Text* label = nullptr;
    std::vector<std::string> texts;
    std::vector<float> values;
};

TEST_F(LoadingScreenTest, AtAThirtyFramesPerSecondTheBarFillsInNinetyFramesAfterASecondsWait) {
    constexpr float kDt = 1.0f / 30.0f;
    BuildPanel(3);
    panel->SetActive(true);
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
    BuildPanel(2);
    panel->SetActive(true);
    ASSERT_GT(RunUntilLevel(0.25f, 40), 0);
    std::vector<std::string> shown;
    for (const std::string& t : texts)
        if (shown.empty() || shown.back() != t)
            shown.push_back(t);
    EXPECT_THAT(shown, ::testing::ElementsAre("0%", "12%", "25%", "38%", "50%", "62%", "75%", "88%", "100%"));
}

TEST_F(LoadingScreenTest, NoLoadingTimeReleasesAtOnceWithAFullBarAndTheScenesText) {
    BuildPanel(0);
    panel->SetActive(true);
    const int arrived = RunUntilLevel(1.0f / 30.0f, 100);
    ASSERT_GT(arrived, 0);
    EXPECT_EQ(arrived, 32) << "a second's wait, then released at once and swapped in a frame later";
    EXPECT_EQ(values.back(), 1);
    EXPECT_EQ(texts.back(), "0%");
}

TEST_F(LoadingScreenTest, HeldGameTimeHoldsTheWaitAndTheBar) {
    BuildPanel(3);
    panel->SetActive(true);
    Step();
    Time::SetTimeScale(0);
    Simulate(3);
    EXPECT_EQ(label->text, "0%");
    Time::SetTimeScale(1);
    Simulate(1.5f);
    const std::string shown = label->text;
    EXPECT_NE(shown, "0%");
    Time::SetTimeScale(0);
    Simulate(5);
    EXPECT_EQ(label->text, shown);
    EXPECT_EQ(scenes.ActiveSceneName(), "MM");
    Time::SetTimeScale(1);
}

TEST_F(LoadingScreenTest, TheStartUpSceneHandsOverToBuildIndexOne) {
    ASSERT_TRUE(scenes.LoadNow("Startup"));
    Create("Loader").AddComponent<SceneLoad>();
    Step();
    EXPECT_EQ(scenes.ActiveSceneName(), "MM");
    EXPECT_EQ(scenes.ActiveBuildIndex(), 1);
}

} // namespace
} // namespace bg::test
