#include "level/GameManagr_ForBus.h"

#include "level/LevelClasses.h"
#include "platform/core/Registry.h"
#include "platform/device/Device.h"
#include "state/PrefKeys.h"
#include "tests/level/LevelTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr int kFramesPerSecond = 60;
// The exits wait 0.1 s of scaled time: 6 frames at 60 frames a second.
constexpr int kExitDelayFrames = 6;

using GameManagrTest = LevelTest;

TEST_F(GameManagrTest, LevelStartResetsTimeControlDoorAndBanners) {
    Device::Current().SetTargetFrameRate(30);
    Prefs().SetInt(prefs::kControl, 2);
    GameManagr_ForBus::DoorBtnPressCounter = 2;
    facade.ShowBanner(1);
    Simulate(0.2f);
    Time::SetTimeScale(0);

    Level l = StartedLevel();

    EXPECT_EQ(GameManagr_ForBus::Instance.Get(), l.gm);
    EXPECT_EQ(Device::Current().TargetFrameRate(), Device::kDefaultFrameRate);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Prefs().GetInt(prefs::kControl), 1) << "every level starts with the steering wheel";
    EXPECT_EQ(l.buses[0]->GetComponent<DrivingControls>()->mode, ControlMode::SteeringWheel);
    EXPECT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 0);
    EXPECT_THAT(manager._bannerShowing, ::testing::ElementsAre(true, false, false));
    Simulate(0.2f);
    ASSERT_EQ(network.VisibleBanners().size(), 1u);
    EXPECT_EQ(network.VisibleBanners()[0].unitId, manager._BannerAdId[0]);
}

TEST_F(GameManagrTest, OnlyAFirstCompletionInModeOnePaysAndUnlocks) {
    struct Case {
        const char* what;
        int mode, level, levelsBefore, coinsBefore;
        int coinsAfter, levelsAfter;
        bool logged;
    };
    const std::vector<Case> cases = {
        // what, mode, level, levels, coins -> coins, levels, "Mode 1" logged
        {"level 1, fresh install", 1, 1, 0, 0, 1500, 2, true},
        {"level 2", 1, 2, 2, 300, 1800, 3, true},
        {"level 3", 1, 3, 3, 0, 1500, 4, true},
        {"level 4 unlocks the last level", 1, 4, 4, 0, 1500, 5, true},
        {"level 5 after level 4", 1, 5, 5, 0, 0, 5, true},
        {"a repeat of level 2", 1, 2, 3, 0, 0, 3, true},
        {"an earlier level", 1, 1, 4, 0, 0, 4, true},
        // Stored by an older build or edited: read clamped, and coins saturate instead of wrapping.
        {"a balance near 2^31", 1, 1, 0, 2147483000, prefs::kMaxCoins, 2, true},
        {"a balance just below the top", 1, 1, 0, prefs::kMaxCoins - 100, prefs::kMaxCoins, 2, true},
        {"progress above the last level", 1, 2, 6, 0, 0, 5, true},
        {"mode 0", 0, 1, 0, 0, 0, 0, false},
    };
    Level l = StartedLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MM_::mode = c.mode;
        MM_::levelNo = c.level;
        Prefs().SetInt(prefs::kLevels.key, c.levelsBefore);
        Prefs().SetInt(prefs::kCoins.key, c.coinsBefore);
        Log::ClearCaptured();
        l.gm->LevelComplete();
        EXPECT_EQ(Prefs().GetInt(prefs::kCoins), c.coinsAfter);
        EXPECT_EQ(Prefs().GetInt(prefs::kLevels), c.levelsAfter);
        EXPECT_EQ(Log::Contains("Mode 1"), c.logged);
        EXPECT_FALSE(Log::Contains("Mode 0"));
    }
    EXPECT_EQ(MM_::levelNo, 1) << "completion never moves on by itself";
}

TEST_F(GameManagrTest, CompleteAndFailShowTheirPanelAndCountWhatWasPaidForTwoSeconds) {
    struct Case {
        const char* what;
        int mode, levelsBefore;
        std::function<void(GameManagr_ForBus&)> end;
        SceneObject* Level::*panel;
        std::array<Text*, 3> Level::*counters;
        std::array<const char*, 3> first, halfway, last;
        int coinsPaid;
    };
    constexpr std::array<const char*, 3> kNone{"0", "0", "0"};
    const std::vector<Case> cases = {
        {"a first completion",
         1,
         1,
         &GameManagr_ForBus::LevelComplete,
         &Level::completePanel,
         &Level::rewards,
         kNone,
         {"500", "250", "750"},
         {"1,000", "500", "1,500"},
         1500},
        {"a repeat", 1, 2, &GameManagr_ForBus::LevelComplete, &Level::completePanel, &Level::rewards, kNone,
         kNone, kNone, 0},
        {"mode 0", 0, 1, &GameManagr_ForBus::LevelComplete, &Level::completePanel, &Level::rewards, kNone,
         kNone, kNone, 0},
        {"fail",
         1,
         1,
         &GameManagr_ForBus::LevelFail,
         &Level::failPanel,
         &Level::failRewards,
         {"1,000", "1,000", "2,000"},
         {"500", "500", "1,000"},
         kNone,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadLevelScene();
        Level l = StartedLevel();
        Prefs().SetInt(prefs::kCoins, 0);
        Prefs().SetInt(prefs::kLevels, c.levelsBefore);
        MM_::mode = c.mode;
        MM_::levelNo = 1;
        Time::SetTimeScale(0);
        const auto shown = [&] {
            std::array<std::string, 3> texts;
            for (std::size_t i = 0; i < 3; ++i)
                texts[i] = (l.*c.counters)[i]->text;
            return texts;
        };
        const auto expect = [&](const std::array<const char*, 3>& want) {
            EXPECT_THAT(shown(), ::testing::ElementsAre(want[0], want[1], want[2]));
        };

        c.end(*l.gm);
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_TRUE((l.*c.panel)->ActiveSelf());
        EXPECT_TRUE(l.cameraRig->ActiveSelf()) << "the vehicle camera is activated";
        EXPECT_TRUE(l.drivingCamera->Enabled());
        expect(c.first);
        Simulate(1);
        expect(c.halfway);
        Simulate(1);
        expect(c.last);
        EXPECT_EQ(Prefs().GetInt(prefs::kCoins), c.coinsPaid);
    }
}

TEST_F(GameManagrTest, PauseSwitchesTheBusOffWithoutStoppingTimeAndResumeBringsItBack) {
    Level l = StartedLevel();
    SceneObject& bus = *l.buses[0];
    l.gm->Pause();
    EXPECT_TRUE(l.pausePanel->ActiveSelf());
    EXPECT_FALSE(bus.ActiveSelf());
    EXPECT_TRUE(l.drivingCamera->Enabled());
    EXPECT_EQ(Time::TimeScale(), 1) << "traffic and pedestrians go on behind the pause panel";

    Time::SetTimeScale(0.5f);
    l.gm->Resume();
    EXPECT_FALSE(l.pausePanel->ActiveSelf());
    EXPECT_TRUE(bus.ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GameManagrTest, AnEndWhilePausedReplacesThePausePanel) {
    for (void (GameManagr_ForBus::*end)() :
         {&GameManagr_ForBus::LevelComplete, &GameManagr_ForBus::LevelFail}) {
        LoadLevelScene();
        Level l = StartedLevel();
        l.gm->Pause();
        Time::SetTimeScale(0.5f);
        (l.gm->*end)();
        EXPECT_FALSE(l.pausePanel->ActiveSelf());
        EXPECT_TRUE(l.buses[0]->ActiveSelf());
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_TRUE(l.completePanel->ActiveSelf() || l.failPanel->ActiveSelf());
    }
}

TEST_F(GameManagrTest, EveryExitChangesSceneATenthOfASecondAfterTheCountdownReleasedTime) {
    struct Case {
        const char* what;
        int level;
        void (GameManagr_ForBus::*exit)();
        const char* scene;
        int levelAfter;
    };
    const std::vector<Case> cases = {
        // what, level, button -> scene loaded, levelNo afterwards
        {"restart", 2, &GameManagr_ForBus::Restart, "Level", 2},
        {"next from level 2", 2, &GameManagr_ForBus::Next, "Level", 3},
        {"next from level 4", 4, &GameManagr_ForBus::Next, "Level", 5},
        {"next from level 5", 5, &GameManagr_ForBus::Next, "MM", 5},
        {"menu", 3, &GameManagr_ForBus::Menu, "MM", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MM_::levelNo = c.level;
        LoadLevelScene();
        Level l = StartedLevel();
        const Ref<GameManagr_ForBus> gm = l.gm;

        ((*l.gm).*c.exit)();
        EXPECT_EQ(MM_::levelNo, c.levelAfter);
        EXPECT_EQ(Time::TimeScale(), 0) << "the loading countdown runs at once";
        int frozenFrames = 0;
        while (Time::TimeScale() == 0 && frozenFrames < 10 * kFramesPerSecond) {
            Step();
            ++frozenFrames;
        }
        EXPECT_EQ(frozenFrames, facade._LoadingAdStuff._CountdownTime * kFramesPerSecond);
        Step(kExitDelayFrames - 1);
        EXPECT_TRUE(gm) << "still in the level";
        Step();
        EXPECT_FALSE(gm) << "the level scene is gone";
        EXPECT_EQ(scenes.ActiveSceneName(), c.scene);
    }
}

TEST_F(GameManagrTest, NextPastTheLastLevelDoesNothing) {
    MM_::levelNo = 6;
    Level l = StartedLevel();
    const Ref<GameManagr_ForBus> gm = l.gm;
    Time::SetTimeScale(0.5f);
    l.gm->Next();
    EXPECT_EQ(Time::TimeScale(), 1);
    Simulate(7);
    EXPECT_TRUE(gm);
    EXPECT_EQ(MM_::levelNo, 6);
}

TEST_F(GameManagrTest, ButtonsReachTheRegisteredOperations) {
    Registry registry;
    RegisterLevelClasses(registry);
    const ClassInfo* info = registry.Find("GameManagr_ForBus");
    ASSERT_TRUE(info);
    for (const char* op : {"Pause", "Resume", "Restart", "Menu", "Next", "Show_Inter"})
        EXPECT_TRUE(info->FindOperation(op)) << op;
    const FieldInfo* counter = info->FindField("DoorBtnPressCounter");
    ASSERT_TRUE(counter);
    EXPECT_TRUE(counter->isStatic);
    for (const char* cls : {"Bus_Load", "LevelSeletion", "Objective", "TextTypeWritter", "TimerTest"})
        EXPECT_TRUE(registry.Find(cls)) << cls;
    EXPECT_TRUE(registry.Find("Objective")->FindOperation("DisableObjective"));

    Level l = StartedLevel();
    info->FindOperation("Show_Inter")->call(info->self(l.gm), "");
    ASSERT_TRUE(network.ShowingFullScreen()) << "Show_Inter shows the loaded interstitial";
    EXPECT_EQ(network.ShowingFullScreen()->format, AdFormat::Interstitial);
}

} // namespace
} // namespace bg::test
