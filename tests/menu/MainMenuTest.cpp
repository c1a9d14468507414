/*
 * Drives the menu manager with the selection strings its buttons would pass, then reads back what
 * changed: which panels are on, which banners show, whether the tap sound plays, whether the
 * loading ad runs, and the static level, bus, weather and mode choices. Those tests share a menu
 * scene that is already running when the test body starts. The tests at the end need no menu
 * scene: they build a small level panel by hand and compare its buttons and marks with a stored
 * level count. A tap sound outlasts the call that started it, so a test that checks one particular
 * press must first let the earlier sound end.
 */
#include "menu/LevelLockImages.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "tests/menu/MenuSceneTest.h"
#include "tests/support/MemoryPreferences.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace bg::test {
namespace {

using ::testing::ElementsAre;

class MainMenuTest : public MenuSceneTest {
protected:
    // The base constructor has already set the short ad latencies when this runs. A test that
    // needs something stored before the menu starts cannot use this fixture, because the menu is
    // up before its body begins.
    MainMenuTest() { StartMenu(); }
};

TEST_F(MainMenuTest, StartingTheMenuResetsTheChoicesShowsBannersZeroAndOneAndTheCoins) {
    EXPECT_EQ(MM_::Instance.Get(), &Mm());
    EXPECT_EQ(MM_::levelNo, 1);
    EXPECT_EQ(MM_::carNumber, 1);
    EXPECT_EQ(MM_::weather, 1);
    EXPECT_TRUE(ActiveSelf("Environment")) << "the scenery comes on when the manager is created";
    EXPECT_TRUE(BannerShowing(0));
    EXPECT_TRUE(BannerShowing(1));
    EXPECT_FALSE(BannerShowing(2));
    // Six counters on different screens must agree, so a failure names the path of the one that
    // differs.
    for (const char* display : kCoins)
        EXPECT_EQ(Get<Text>(display).text, "0$") << display;
}

TEST_F(MainMenuTest, EnteringTheMenuAgainResetsLevelBusAndWeatherButKeepsTheMode) {
    Mm().Modeselection("ModeOne");
    // Values other than 1 make the reset visible. NewVisit passes these statics into the scene
    // load, so 4, 3 and 2 do reach the new menu, and it is the menu's start that must put them
    // back to 1.
    MM_::levelNo = 4;
    MM_::carNumber = 3;
    MM_::weather = 2;
    // Modeselection started the loading ad, which holds game time at scale 0. The ad is seen
    // through here so that the next visit does not begin with time stopped.
    FinishLoadingAd();
    NewVisit();
    EXPECT_EQ(MM_::levelNo, 1);
    EXPECT_EQ(MM_::carNumber, 1);
    EXPECT_EQ(MM_::weather, 1);
    EXPECT_EQ(MM_::mode, 1);
}

TEST_F(MainMenuTest, PlayOpensTheWeatherPanelNotTheModePanel) {
    Mm().MainMenuSelection("play");
    EXPECT_TRUE(TapPlaying());
    // ElementsAre with one name also proves that the main menu was closed, since ActivePanels
    // lists every panel of kPanels that is on.
    EXPECT_THAT(ActivePanels(), ElementsAre("Weather"));
}

TEST_F(MainMenuTest, EveryBackStepReturnsToThePanelBefore) {
    // Each row gives the string to send, the panel that is open and the panel expected in its
    // place. Read from the bottom up, the rows lead from the levels through mode, bus and weather
    // to the main menu.
    const struct {
        const char* value;
        const char* from;
        const char* to;
    } cases[] = {{"backfromWeather", "Weather", "MainMenu"},
                 {"backfromSelection", "BusSelection", "Weather"},
                 {"backfrommode", "ModeSelection", "BusSelection"},
                 {"backfromlevel", "LevelSelection", "ModeSelection"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The starting panel is switched on by hand, so a row does not depend on the forward steps
        // working.
        At("Canvas/MainMenu").SetActive(false);
        At(Panel(c.from)).SetActive(true);
        // Without this the sound of the previous row could still be playing, and the tap check
        // would pass for a press that made none.
        LetTapEnd();
        Mm().MainMenuSelection(c.value);
        EXPECT_TRUE(TapPlaying());
        EXPECT_THAT(ActivePanels(), ElementsAre(c.to));
        // Puts the starting state back for the next row. In the first row the target is the main
        // menu itself, which goes off here and on again in the next line.
        At(Panel(c.to)).SetActive(false);
        At("Canvas/MainMenu").SetActive(true);
    }
}

TEST_F(MainMenuTest, SettingsAndExitSwapBannerOneForTwoAndTheirBacksSwapItBack) {
    const struct {
        const char* open;
        const char* panel;
        // The two panels close through different manager methods, so each row carries its own
        // call.
        std::function<void(MM_&)> close;
    } cases[] = {{"setting", "Settings", [](MM_& mm) { mm.MainMenuSelection("backfromsetting"); }},
                 {"exit", "Exit", [](MM_& mm) { mm.ExitSelection("no"); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        Mm().MainMenuSelection(c.open);
        EXPECT_THAT(ActivePanels(), ElementsAre(c.panel));
        EXPECT_TRUE(BannerShowing(0));
        EXPECT_FALSE(BannerShowing(1));
        EXPECT_TRUE(BannerShowing(2));
        // The flags above are read right after the call, but the network's own list is read later:
        // 0.3 s leaves room for the fixture's 0.1 s ad latency. The two banners expected are 0 and
        // 2.
        Simulate(0.3f);
        EXPECT_EQ(Network().VisibleBanners().size(), 2u);
        c.close(Mm());
        EXPECT_THAT(ActivePanels(), ElementsAre("MainMenu"));
        EXPECT_TRUE(BannerShowing(1));
        EXPECT_FALSE(BannerShowing(2));
    }
}

TEST_F(MainMenuTest, TheExitPanelsNoPlaysItsAnimationAndYesQuits) {
    Mm().MainMenuSelection("exit");
    Mm().ExitSelection("no");
    // The state name has a space before the zero and is compared exactly.
    EXPECT_EQ(Get<Animator>("Canvas/Exit").CurrentState(), "Exit_ 0");
    EXPECT_FALSE(Device::Current().QuitRequested());
    Mm().ExitSelection("yes");
    EXPECT_TRUE(Device::Current().QuitRequested());
}

TEST_F(MainMenuTest, UnknownSelectionStringsDoNothingNotEvenTheTapSound) {
    // Every string goes to all four methods, so a word that one of them might accept is also tried
    // on the others.
    const std::function<void(MM_&, const std::string&)> operations[] = {
        [](MM_& mm, const std::string& v) { mm.MainMenuSelection(v); },
        [](MM_& mm, const std::string& v) { mm.Modeselection(v); },
        [](MM_& mm, const std::string& v) { mm.ExitSelection(v); },
        [](MM_& mm, const std::string& v) { mm.LevelsSelection(v); },
    };
    Device::Current().SetUrlOpener([](const std::string&) { return true; });
    // The values are near misses: wrong case, a trailing space, and level numbers on either side
    // of 1 to 5. Nothing is reset between them, so a change made by one value would also fail the
    // checks for those after it.
    for (const char* value : {"Play", "", "play ", "modeone", "Yes", "Level6", "Level0", "level1"}) {
        SCOPED_TRACE(value);
        for (const auto& operation : operations)
            operation(Mm(), value);
        EXPECT_FALSE(TapPlaying());
        EXPECT_THAT(ActivePanels(), ElementsAre("MainMenu"));
        EXPECT_EQ(MM_::mode, 0);
        EXPECT_EQ(MM_::levelNo, 1);
        EXPECT_FALSE(ActiveSelf("Canvas/LevelSelection/Play"));
        EXPECT_FALSE(LoadingAdRunning());
        EXPECT_FALSE(Device::Current().QuitRequested());
        EXPECT_TRUE(Device::Current().OpenedUrls().empty());
    }
}

TEST_F(MainMenuTest, TheFourLinksOpenTheirAddressesAndLeaveTheMenuAsItIs) {
    std::vector<std::string> opened;
    // The opener stands in for the browser and records each address in call order, which lets the
    // check below match every selection string to its own address.
    Device::Current().SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* value : {"rateus", "more", "policy", "BUS_ADD"})
        Mm().MainMenuSelection(value);
    EXPECT_THAT(opened, ElementsAre("https://busgame.example/rate", "https://busgame.example/games",
                                    "https://busgame.example/privacy", "https://busgame.example/games/bus"));
    EXPECT_TRUE(TapPlaying());
    EXPECT_THAT(ActivePanels(), ElementsAre("MainMenu"));
}

TEST_F(MainMenuTest, ModeOneOpensTheLevelsAndAsksForTheLoadingAdBeforeALevelIsPicked) {
    At("Canvas/ModeSelection").SetActive(true);
    At("Canvas/MainMenu").SetActive(false);
    Mm().Modeselection("ModeOne");
    EXPECT_EQ(MM_::mode, 1);
    EXPECT_TRUE(TapPlaying());
    EXPECT_THAT(ActivePanels(), ElementsAre("LevelSelection"));
    EXPECT_TRUE(LoadingAdRunning());
    EXPECT_FALSE(ActiveSelf("Canvas/LevelSelection/Play"));
}

TEST_F(MainMenuTest, PickingALevelRecordsItAndRevealsThePlayButtonWhichOpensTheLoadingPanel) {
    At("Canvas/LevelSelection").SetActive(true);
    // The level number is already 1 when the menu starts, so picking level 1 alone would prove
    // nothing. Going to 3 first makes the return to 1 a real change.
    Mm().LevelsSelection("Level3");
    Mm().LevelsSelection("Level1");
    EXPECT_EQ(MM_::levelNo, 1);
    EXPECT_TRUE(ActiveSelf("Canvas/LevelSelection/Play"));
    Mm().LevelsSelection("Level5");
    EXPECT_EQ(MM_::levelNo, 5);
    // The pick of level 5 may still be sounding, which would hide whether the play button is
    // silent.
    LetTapEnd();
    Mm().LevelPlayButton();
    EXPECT_FALSE(TapPlaying()) << "the play button makes no sound";
    EXPECT_TRUE(ActiveSelf("Canvas/Loading"));
    EXPECT_FALSE(ActiveSelf("Canvas/LevelSelection"));
    EXPECT_FALSE(LoadingAdRunning());
}

TEST_F(MainMenuTest, ShowInterAsksForTheLoadingAd) {
    Mm().Show_Inter();
    EXPECT_TRUE(LoadingAdRunning());
}

// ---- the level panel's lock display ---------------------------------------------------------

class LevelLockTest : protected MemoryPreferences, public SceneTest {
protected:
    static constexpr int kSlots = 5;

    // Objects of one level button. The pointers do not own anything; the scene keeps the objects.
    struct Slot {
        SceneObject* button;
        SceneObject* lock;
        SceneObject* done;
        SceneObject* green;
    };

    SceneObject& Child(const std::string& name, bool active, SceneObject& parent) {
        SceneObject& o = Create(name, &parent);
        o.SetActive(active);
        return o;
    }

    /// A level panel as the scene has it (level 1 open, the others locked with their buttons
    /// off), shown for the first time.
    std::vector<Slot> ShowLevelPanel() {
        SceneObject& panel = Create("LevelSelection");
        // The panel stays off until the display's lists are filled, so the component first becomes
        // active with complete data.
        panel.SetActive(false);
        auto& display = panel.AddComponent<LevelLockImages>();
        std::vector<Slot> slots;
        for (int i = 0; i < kSlots; ++i) {
            Slot s;
            s.button = &Child("Level" + std::to_string(i + 1), i == 0, panel);
            s.button->AddComponent<Button>().interactable = i == 0;
            s.lock = &Child("Lock", i > 0, *s.button);
            s.done = &Child("Done", false, *s.button);
            s.green = &Child("Green", true, *s.button);
            // The four lists run in parallel: index i in each belongs to level i + 1.
            display.LevelBtns.push_back(s.button);
            display.LockImage.push_back(s.lock);
            display.DoneImage.push_back(s.done);
            display.GreenImage.push_back(s.green);
            slots.push_back(s);
        }
        panel.SetActive(true);
        Step();
        return slots;
    }
};

TEST_F(LevelLockTest, TheStoredProgressUnlocksAndMarksDoneTheSlotsBelowIt) {
    // Above 5 only a damaged or edited store: it reads as 5, and below 0 as 0.
    for (int levels : {0, 1, 2, 5, 6, 1000, -3}) {
        SCOPED_TRACE(levels);
        PreferenceStore::Current().SetInt(prefs::kLevels.key, levels);
        const std::vector<Slot> slots = ShowLevelPanel();
        // A stored count of n marks n - 1 slots as done. For 2 that is slot 0 alone, for 5 it is
        // slots 0 to 3, and for 0 the result is -1, so no slot qualifies.
        const int opened = std::clamp(levels, 0, 5) - 1;
        for (int i = 0; i < kSlots; ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            const Slot& s = slots[static_cast<std::size_t>(i)];
            const bool unlocked = i < opened;
            // Slot 0 is open in the scene whatever the store says, so with a count of 0 or 1 it is
            // usable but not marked done.
            const bool openInScene = i == 0;
            EXPECT_EQ(s.button->ActiveSelf(), unlocked || openInScene);
            EXPECT_EQ(s.button->GetComponent<Button>()->interactable, unlocked || openInScene);
            EXPECT_EQ(s.lock->ActiveSelf(), !unlocked && !openInScene);
            EXPECT_EQ(s.done->ActiveSelf(), unlocked);
            EXPECT_EQ(s.green->ActiveSelf(), !unlocked);
        }
    }
}

} // namespace
} // namespace bg::test
