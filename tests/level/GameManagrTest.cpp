/*
 * Runs the level scene and presses the buttons of GameManagr_ForBus: level start, completion and
 * failure, pause, the exits and the operations registered by name. The outcome is read from the
 * preferences, the time scale, the panels, the ads and the active scene. MM_::mode and
 * MM_::levelNo are statics that say which level is played, so the tests set them before an end or
 * an exit and read them afterwards. Many tests first put the time scale at 0 or 0.5, because an
 * untouched 1 would not show that the button sets it.
 */
#include "level/GameManagr_ForBus.h"

#include "ads/AdsController.h"
#include "level/LevelClasses.h"
#include "platform/core/Registry.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "state/PrefKeys.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace bg::test {
namespace {

// Turns seconds into calls of Step, which runs one frame.
constexpr int kFramesPerSecond = 60;
// The exits wait 0.1 s of scaled time: 6 frames at 60 frames a second.
constexpr int kExitDelayFrames = 6;

// The level scene as it loads, its first frame run.
class GameManagrTest : public GameSceneTest {
protected:
    // Ads and consent answer after 0.1 s, so the short waits in the tests, 0.2 s for a banner and
    // 0.5 s for the start, are long enough.
    GameManagrTest() {
        sdk.ads.latencySeconds = 0.1;
        sdk.consent.latencySeconds = 0.1;
    }
    // Each call loads the scene again and replaces its objects, so a reference taken before it
    // must not be used after it.
    void StartLevel(const Choices& choices = {}) {
        Load("Level", choices);
        Step();
    }
    GameManagr_ForBus& Gm() const { return Get<GameManagr_ForBus>("GameManager"); }
    AdsController& Facade() const { return Get<AdsController>("@AdsController"); }
    AdmobManager& Manager() const { return Get<AdmobManager>("@AdmobManager"); }
};

TEST_F(GameManagrTest, LevelStartResetsTimeControlDoorAndBanners) {
    // This first load only prepares: everything the level start has to reset is given another
    // value before the level is loaded again.
    Load("Level");
    Simulate(0.5f); // the ads initialise
    Device::Current().SetTargetFrameRate(30);
    Prefs().SetInt(prefs::kControl, 2);
    GameManagr_ForBus::DoorBtnPressCounter = 2;
    // Shows the second banner, so the level start has to take it away as well as show the first.
    Facade().ShowBanner(1);
    Simulate(0.2f);
    Time::SetTimeScale(0);

    StartLevel();

    EXPECT_EQ(GameManagr_ForBus::Instance.Get(), &Gm());
    EXPECT_EQ(Device::Current().TargetFrameRate(), Device::kDefaultFrameRate);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Prefs().GetInt(prefs::kControl), 1) << "every level starts with the steering wheel";
    EXPECT_EQ(Get<DrivingControls>("Buses/Bus_1").mode, ControlMode::SteeringWheel);
    EXPECT_EQ(GameManagr_ForBus::DoorBtnPressCounter, 0);
    EXPECT_THAT(Manager()._bannerShowing, ::testing::ElementsAre(true, false, false));
    // The flags change at once, but the network needs its 0.1 s before the banner is visible.
    Simulate(0.2f);
    ASSERT_EQ(Network().VisibleBanners().size(), 1u);
    EXPECT_EQ(Network().VisibleBanners()[0].unitId, Manager()._BannerAdId[0]);
}

TEST_F(GameManagrTest, OnlyAFirstCompletionInModeOnePaysAndUnlocks) {
    struct Case {
        const char* what;
        int mode, level, levelsBefore, coinsBefore;
        int coinsAfter, levelsAfter;
        bool logged;
    };
    // A completion pays 1,500 coins and raises the progress by one when the level is the furthest
    // one reached: level 2 with progress 2 turns 300 coins into 1,800 and the progress into 3.
    // Progress 0 counts as level 1 reached. Level 5 pays nothing, since progress stops at 5.
    // Adding 1,500 to 2,147,483,000 would pass the largest 32-bit int, 2,147,483,647, so the
    // balance stops at kMaxCoins.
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
    // One scene serves all cases: LevelComplete may be called again and again, and each case sets
    // every input it depends on.
    StartLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MM_::mode = c.mode;
        MM_::levelNo = c.level;
        Prefs().SetInt(prefs::kLevels.key, c.levelsBefore);
        Prefs().SetInt(prefs::kCoins.key, c.coinsBefore);
        Log::ClearCaptured();
        Gm().LevelComplete();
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
        const char* panel;
        std::array<const char*, 3> counters; // level, time, total

        // The counter texts at the moment of the end, after one second and after two.
        std::array<const char*, 3> first, halfway, last;
        int coinsPaid;
    };
    // Means that nothing was paid, and is also where the fail panel's countdown ends.
    constexpr std::array<const char*, 3> kNone{"0", "0", "0"};
    constexpr const char* kComplete = "Canvas/LevelCompletePanel";
    constexpr std::array<const char*, 3> kRewards{"Canvas/LevelCompletePanel/Card/Row0/LevelReward",
                                                  "Canvas/LevelCompletePanel/Card/Row1/TimeReward",
                                                  "Canvas/LevelCompletePanel/Card/Row2/TotalReward"};
    constexpr std::array<const char*, 3> kFailRewards{"Canvas/LevelFailPanel/Card/Row0/LevelRewardF",
                                                      "Canvas/LevelFailPanel/Card/Row1/TimeRewardF",
                                                      "Canvas/LevelFailPanel/Card/Row2/TotalRewardF"};
    // A paid completion counts up to 1,000 for the level and 500 for the time, with their sum as
    // the total: 500 + 250 = 750 at half way. A fail counts down from 1,000 each to zero and
    // leaves the coins alone. A repeat and mode 0 pay nothing, so their counters stay at zero.
    const std::vector<Case> cases = {
        {"a first completion",
         1,
         1,
         &GameManagr_ForBus::LevelComplete,
         kComplete,
         kRewards,
         kNone,
         {"500", "250", "750"},
         {"1,000", "500", "1,500"},
         1500},
        {"a repeat", 1, 2, &GameManagr_ForBus::LevelComplete, kComplete, kRewards, kNone, kNone, kNone, 0},
        {"mode 0", 0, 1, &GameManagr_ForBus::LevelComplete, kComplete, kRewards, kNone, kNone, kNone, 0},
        {"fail",
         1,
         1,
         &GameManagr_ForBus::LevelFail,
         "Canvas/LevelFailPanel",
         kFailRewards,
         {"1,000", "1,000", "2,000"},
         {"500", "500", "1,000"},
         kNone,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel();
        Prefs().SetInt(prefs::kCoins, 0);
        Prefs().SetInt(prefs::kLevels, c.levelsBefore);
        MM_::mode = c.mode;
        MM_::levelNo = 1;
        // The counting needs running time, so the end has to release a stopped clock itself.
        Time::SetTimeScale(0);
        const auto shown = [&] {
            std::array<std::string, 3> texts;
            for (std::size_t i = 0; i < 3; ++i)
                texts[i] = Get<Text>(c.counters[i]).text;
            return texts;
        };
        // Compared element by element, because an array of std::string and one of const char* have
        // no common equality.
        const auto expect = [&](const std::array<const char*, 3>& want) {
            EXPECT_THAT(shown(), ::testing::ElementsAre(want[0], want[1], want[2]));
        };

        c.end(Gm());
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_TRUE(ActiveSelf(c.panel));
        EXPECT_TRUE(ActiveSelf("VehicleCameraRig")) << "the vehicle camera is activated";
        EXPECT_TRUE(Get<Camera>("VehicleCameraRig/Pivot/Eye").Enabled());
        expect(c.first);
        Simulate(1);
        expect(c.halfway);
        Simulate(1);
        expect(c.last);
        EXPECT_EQ(Prefs().GetInt(prefs::kCoins), c.coinsPaid);
    }
}

TEST_F(GameManagrTest, PauseSwitchesTheBusOffWithoutStoppingTimeAndResumeBringsItBack) {
    StartLevel();
    SceneObject& bus = At("Buses/Bus_1");
    Gm().Pause();
    EXPECT_TRUE(ActiveSelf("Canvas/PausePanel"));
    EXPECT_FALSE(bus.ActiveSelf());
    EXPECT_TRUE(Get<Camera>("VehicleCameraRig/Pivot/Eye").Enabled());
    EXPECT_EQ(Time::TimeScale(), 1) << "traffic and pedestrians go on behind the pause panel";

    // A scale other than 1 shows that Resume sets it and does not merely leave it alone.
    Time::SetTimeScale(0.5f);
    Gm().Resume();
    EXPECT_FALSE(ActiveSelf("Canvas/PausePanel"));
    EXPECT_TRUE(bus.ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GameManagrTest, AnEndWhilePausedReplacesThePausePanel) {
    // The scene is loaded anew for each end, so the panel left by the first cannot satisfy the
    // check for the second.
    for (void (GameManagr_ForBus::*end)() :
         {&GameManagr_ForBus::LevelComplete, &GameManagr_ForBus::LevelFail}) {
        StartLevel();
        Gm().Pause();
        Time::SetTimeScale(0.5f);
        (Gm().*end)();
        EXPECT_FALSE(ActiveSelf("Canvas/PausePanel"));
        // The pause had switched the bus off; the end must switch it on again.
        EXPECT_TRUE(ActiveSelf("Buses/Bus_1"));
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_TRUE(ActiveSelf("Canvas/LevelCompletePanel") || ActiveSelf("Canvas/LevelFailPanel"));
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
    // Next raises levelNo at the press, before the scene changes. From level 5 there is nothing
    // further, so it goes to the menu scene and the number stays at 5.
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
        StartLevel({.level = c.level});
        // A Ref turns false once its object is destroyed, which is how the test sees that the
        // scene has gone; a plain reference would dangle.
        const Ref<GameManagr_ForBus> gm = &Gm();

        ((*gm).*c.exit)();
        EXPECT_EQ(MM_::levelNo, c.levelAfter);
        EXPECT_EQ(Time::TimeScale(), 0) << "the loading countdown runs at once";
        int frozenFrames = 0;
        // The limit of 600 frames, ten seconds, makes a countdown that never ends fail the test
        // instead of hanging it.
        while (Time::TimeScale() == 0 && frozenFrames < 10 * kFramesPerSecond) {
            Step();
            ++frozenFrames;
        }
        // The countdown goes on while scaled time stands still, and takes its length in seconds
        // times 60 frames.
        EXPECT_EQ(frozenFrames, Facade()._LoadingAdStuff._CountdownTime * kFramesPerSecond);
        // The exit's own wait uses scaled time, so it starts only now: after five frames the level
        // is still there, and the sixth changes the scene.
        Step(kExitDelayFrames - 1);
        EXPECT_TRUE(gm) << "still in the level";
        Step();
        EXPECT_FALSE(gm) << "the level scene is gone";
        EXPECT_EQ(GetEngine().System<SceneManager>().ActiveSceneName(), c.scene);
    }
}

TEST_F(GameManagrTest, NextPastTheLastLevelDoesNothing) {
    StartLevel({.level = 6});
    const Ref<GameManagr_ForBus> gm = &Gm();
    // Next still puts the time scale back to 1 here, though it starts neither a countdown nor a
    // scene change.
    Time::SetTimeScale(0.5f);
    gm->Next();
    EXPECT_EQ(Time::TimeScale(), 1);
    // Far longer than the 0.1 s exit wait, so a scene change that was merely delayed would show.
    Simulate(7);
    EXPECT_TRUE(gm);
    EXPECT_EQ(MM_::levelNo, 6);
}

TEST_F(GameManagrTest, ButtonsReachTheRegisteredOperations) {
    // A registry of its own, filled by RegisterLevelClasses alone, so whatever is found in it was
    // registered there.
    Registry registry;
    RegisterLevelClasses(registry);
    const ClassInfo* info = registry.Find("GameManagr_ForBus");
    ASSERT_TRUE(info);
    for (const char* op : {"Pause", "Resume", "Restart", "Menu", "Next", "Show_Inter"})
        EXPECT_TRUE(info->FindOperation(op)) << op;
    const FieldInfo* counter = info->FindField("DoorBtnPressCounter");
    ASSERT_TRUE(counter);
    // One counter is shared by all loads of the level, which is why the level start has to set it
    // back to 0.
    EXPECT_TRUE(counter->isStatic);
    for (const char* cls : {"Bus_Load", "LevelSeletion", "Objective", "TextTypeWritter", "TimerTest"})
        EXPECT_TRUE(registry.Find(cls)) << cls;
    EXPECT_TRUE(registry.Find("Objective")->FindOperation("DisableObjective"));

    StartLevel();
    // Show_Inter can only show an interstitial that has loaded, so wait for it first.
    Play("wait-until ad loaded interstitial timeout 30");
    // Called by name with the object and an empty argument, not as a C++ method, so the registered
    // binding itself is tested.
    info->FindOperation("Show_Inter")->call(info->self(&Gm()), "");
    ASSERT_TRUE(Network().ShowingFullScreen()) << "Show_Inter shows the loaded interstitial";
    EXPECT_EQ(Network().ShowingFullScreen()->format, AdFormat::Interstitial);
}

} // namespace
} // namespace bg::test
