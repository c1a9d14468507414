/*
 * Drives the menu's customisation panel through its buttons and checks what the player's choices
 * leave behind. A choice is a selection string, which Choose turns into a tap on a tab and then on
 * an item. The results are read from three places: the static choice numbers, the textures on the
 * shared materials, and the active flags of the locks and of the Done and WatchAd buttons. The
 * tests open the panel before choosing, and some set the two buttons by hand first so that a later
 * switch can be seen.
 */
#include "menu/CustomizationScript.h"
#include "menu/LockingFuntion.h"
#include "platform/device/Device.h"
#include "platform/render/Material.h"
#include "platform/ui/Texture.h"
#include "tests/menu/MenuSceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr const char* kPanel = "Canvas/BusSelection/Customization";
// Flags and wheels are numbered from 1 to this. Item 1 is free from the start, so the loops over
// locks begin at 2.
constexpr int kItems = 6;

// The menu's customisation panel, opened from the showroom as the player opens it.
class CustomizationTest : public MenuSceneTest {
protected:
    CustomizationTest() { StartMenu(); }

    static std::string In(const std::string& path) { return std::string(kPanel) + "/" + path; }
    CustomizationScript& Custom() const { return Get<CustomizationScript>(kPanel); }
    /// Opens the panel, its first frame run.
    void Open() {
        for (const char* button :
             {"Canvas/MainMenu/Play", "Canvas/Weather/Next", "Canvas/BusSelection/Controls/Customise"})
            Tap(button);
    }
    /// Taps the button at `path` and lets a frame run, as between a player's taps.
    void Tap(const std::string& path) { Play("click " + path + "\nframes 1"); }
    void Click(const std::string& path) { Tap(In(path)); }
    /// Makes a choice with the panel's buttons: a selection string's tab, then its item.
    void Choose(const std::string& choice) {
        // Works for one digit only: "Circle4" gives 4. For "watchad" the result is meaningless,
        // but that branch does not use it.
        const int n = choice.back() - '0';
        // The prefixes must be spelled as the selection strings are; the panel ignores "Flag2", as
        // a test below shows.
        if (choice.starts_with("Falg")) {
            Click("FlagTab");
            Click("Flags/Flag" + std::to_string(n));
        } else if (choice.starts_with("Circle")) {
            Click("WheelTab");
            Click("Wheels/Wheel" + std::to_string(n));
        } else if (choice.starts_with("Texture")) {
            // Each bus has its own set of paint buttons, so MM_::carNumber has to be set before a
            // paint is chosen.
            Click("PaintTab");
            Click("Paints/Bus" + std::to_string(MM_::carNumber) + "Paints/Paint" + std::to_string(n));
        } else {
            // A failed ASSERT returns from this helper only; the calling test carries on with the
            // choice not made.
            ASSERT_EQ(choice, "watchad");
            Click("WatchAd");
        }
    }
    // Reads the lock object's own active flag, so it answers for items on a tab that is not open
    // as well.
    bool Locked(const char* kind, int item) const {
        return ActiveSelf(In(std::string(kind) + "s/" + kind + std::to_string(item) + "/Lock"));
    }
    // Puts the two buttons in a known state, so that a test can tell a button left alone from one
    // that was switched.
    void SetOffering(bool select) const {
        At(In("Done")).SetActive(select);
        At(In("WatchAd")).SetActive(!select);
    }
    // Both buttons are checked: if both were shown or both hidden, the answer would be false for
    // either argument.
    bool Offering(bool select) const {
        return ActiveSelf(In("Done")) == select && ActiveSelf(In("WatchAd")) == !select;
    }
    /// The number of the texture `material` shows from `textures`, 0 for none of them.
    static int Shown(const std::shared_ptr<Material>& material,
                     const std::vector<std::shared_ptr<Texture>>& textures) {
        // Textures are compared by pointer, not by content. A match at index 2 gives 3, in step
        // with the numbers in the selection strings.
        const auto at = std::find(textures.begin(), textures.end(), material->mainTexture);
        return at == textures.end() ? 0 : static_cast<int>(at - textures.begin()) + 1;
    }
    int FlagShown() const { return Shown(Custom().FlagMat, Custom().FlagTex); }
    /// The paints bus 1, bus 2, bus 3 and bus 3's seats show.
    std::vector<int> PaintsShown() const {
        const CustomizationScript& c = Custom();
        return {Shown(c.Bus1Mat, c.Bus1tex), Shown(c.Bus2Mat, c.Bus2tex), Shown(c.Bus3Mat, c.Bus3tex),
                Shown(c.Bus3ChairesMat, c.Bus3ChairesTex)};
    }
};

TEST_F(CustomizationTest, OpeningResetsTheChoicesAndTheSharedMaterialsToTheFirstTextures) {
    // What an earlier visit left: the materials are shared with the levels.
    CustomizationScript& c = Custom();
    // The last texture of each list is put on first, because a material already showing its first
    // texture would pass without any reset.
    for (auto [material, textures] :
         {std::pair{c.Bus1Mat, &c.Bus1tex}, std::pair{c.Bus2Mat, &c.Bus2tex},
          std::pair{c.Bus3Mat, &c.Bus3tex}, std::pair{c.Bus3ChairesMat, &c.Bus3ChairesTex},
          std::pair{c.FlagMat, &c.FlagTex}})
        material->mainTexture = textures->back();
    // These are static, so their values outlast the panel and must be reset on opening too.
    CustomizationScript::Steering = CustomizationScript::Flags = CustomizationScript::TextureNo = 4;
    Open();
    EXPECT_EQ(CustomizationScript::Steering, 1);
    EXPECT_EQ(CustomizationScript::Flags, 1);
    EXPECT_EQ(CustomizationScript::TextureNo, 1);
    EXPECT_THAT(PaintsShown(), ::testing::ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(FlagShown(), 1);
}

TEST_F(CustomizationTest, APaintChangesOnlyTheCurrentBusAndOnBusThreeItsSeatsToo) {
    Open();
    // The cases build on each other and must run in this order: bus 1 keeps paint 3 while bus 2 is
    // painted, hence {3, 3, 1, 1} in the second.
    const struct {
        int bus;
        std::vector<int> paints; // bus 1, bus 2, bus 3, bus 3's seats
    } cases[] = {{1, {3, 1, 1, 1}}, {2, {3, 3, 1, 1}}, {3, {3, 3, 3, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bus);
        MM_::carNumber = c.bus;
        Choose("Texture3");
        EXPECT_EQ(CustomizationScript::TextureNo, 3);
        EXPECT_EQ(PaintsShown(), c.paints);
    }
    // The current bus is still 3, so its body and seats move to 4 together while the other two
    // stay at 3.
    Choose("Texture4");
    EXPECT_THAT(PaintsShown(), ::testing::ElementsAre(3, 3, 4, 4));
}

TEST_F(CustomizationTest, FlagsShowAtOnceAndOnlyTheFirstFlagAndWheelSwitchTheButtons) {
    Open();
    // Starts from the ad being offered, so the first switch to Done can only come from choosing
    // flag 1.
    SetOffering(false);
    Choose("Falg5");
    EXPECT_EQ(CustomizationScript::Flags, 5);
    EXPECT_EQ(FlagShown(), 5);
    Choose("Circle4");
    EXPECT_EQ(CustomizationScript::Steering, 4);
    EXPECT_TRUE(Offering(false)) << "locked items 2 to 6 offer the ad";
    Choose("Falg1");
    EXPECT_EQ(FlagShown(), 1);
    EXPECT_TRUE(Offering(true));
    // Tapping the wheel tab first shows wheel 4, which is locked and offers the ad again, so the
    // switch to Done here comes from wheel 1 and is not left over from the flag.
    Choose("Circle1");
    EXPECT_EQ(CustomizationScript::Steering, 1);
    EXPECT_TRUE(Offering(true));
}

// A locked flag tried on must not leave the watch-ad button on the paint or wheel tab, and back on
// the flag tab it is offered again.
TEST_F(CustomizationTest, EachTabOffersTheButtonForTheItemItShows) {
    Open();
    const struct {
        const char* flag;
        const char* wheel;
        bool paintSelects, flagSelects, wheelSelects;
    } cases[] = {
        {"Falg3", "Circle1", true, false, true},
        {"Falg1", "Circle4", true, true, false},
        {"Falg6", "Circle2", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.wheel);
        // The wheel goes first so that the flag tab is the one open when the taps below begin.
        Choose(c.wheel);
        Choose(c.flag);
        // Both visits to the paint tab come straight from the flag tab, where a locked flag's ad
        // button could linger. With "Falg3" and "Circle1" the expected offers are Done, Done, ad,
        // Done.
        for (auto [tab, selects] : {std::pair{"Paint", c.paintSelects}, std::pair{"Wheel", c.wheelSelects},
                                    std::pair{"Flag", c.flagSelects}, std::pair{"Paint", c.paintSelects}}) {
            Click(std::string(tab) + "Tab");
            EXPECT_TRUE(Offering(selects)) << tab;
        }
    }
    // The last tap left the paint tab open with Done on offer, and that is the state the unknown
    // tab must keep.
    Log::ClearCaptured();
    Custom().ShowTabButtons("Seats");
    EXPECT_TRUE(Offering(true)) << "an unknown tab changes nothing";
    EXPECT_TRUE(Log::Contains("CustomizationScript: no tab \"Seats\" (expected Paint, Flag or Wheel)"));
}

TEST_F(CustomizationTest, WatchAdUnlocksTheShownFlagAndWheelAtOnce) {
    Open();
    Choose("Falg4");
    Choose("Circle2");
    EXPECT_TRUE(Offering(false));
    Choose("watchad");
    // The ad is still running during these checks: the locks open when it is asked for, not when
    // it ends.
    EXPECT_TRUE(LoadingAdRunning());
    EXPECT_TRUE(Offering(true));
    // One ad opens one lock in each group, flag 4 and wheel 2; the other items must stay locked.
    for (int k = 2; k <= kItems; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Locked("Flag", k), k != 4);
        EXPECT_EQ(Locked("Wheel", k), k != 2);
    }
    FinishLoadingAd();
    Choose("Circle2");
    EXPECT_TRUE(Offering(true)) << "the unlocked wheel offers the select button";
    Choose("Circle5");
    EXPECT_TRUE(Offering(false)) << "wheel 5 is still locked";
}

TEST_F(CustomizationTest, LeavingWithALockedFlagPutsTheLastFreeFlagBack) {
    Open();
    // In the third case the ad unlocks flag 3, flag 5 is then only previewed, and leaving goes
    // back to 3, not to 1.
    const struct {
        const char* name;
        std::vector<const char*> choices; // selection strings, in order
        int flag;                         // what leaving customisation leaves
    } cases[] = {
        {"a locked flag previewed", {"Falg3"}, 1},
        {"then another item", {"Falg3", "Texture2", "Circle1"}, 1},
        {"after the ad", {"Falg3", "watchad", "Falg5"}, 3},
        {"a free flag kept", {"Falg3", "watchad", "Falg1", "Falg3"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* choice : c.choices) {
            Choose(choice);
            // Only "watchad" starts an ad, and it has to be over before the next choice is tapped.
            if (LoadingAdRunning())
                FinishLoadingAd();
        }
        Click("PaintTab"); // a locked flag shown offers the ad in place of Done
        Click("Done");
        EXPECT_EQ(CustomizationScript::Flags, c.flag);
        EXPECT_EQ(FlagShown(), c.flag);
        EXPECT_TRUE(ActiveSelf(In("Flags/Flag" + std::to_string(c.flag) + "/Chosen")));
        EXPECT_TRUE(Offering(true));
        // Prepares the next case: the panel is opened again, the locks the ad removed are put
        // back, and flag 1 is chosen so that it is the last free flag once more.
        Tap("Canvas/BusSelection/Controls/Customise");
        for (int k = 2; k <= kItems; ++k)
            At(In("Flags/Flag" + std::to_string(k) + "/Lock")).SetActive(true);
        Choose("Falg1");
    }
}

TEST_F(CustomizationTest, WatchAdOnTheFreeItemsUnlocksNothingButStillAsksForTheAd) {
    Open();
    // With free items the panel offers Done, so the ad button has to be brought up by hand before
    // it can be tapped.
    SetOffering(false);
    Choose("watchad");
    EXPECT_TRUE(LoadingAdRunning());
    EXPECT_TRUE(Offering(true));
    for (int k = 2; k <= kItems; ++k) {
        EXPECT_TRUE(Locked("Flag", k)) << k;
        EXPECT_TRUE(Locked("Wheel", k)) << k;
    }
}

TEST_F(CustomizationTest, WatchAdWithoutTheNetworkKeepsTheLocksAndFallsBackToTheFirstFlag) {
    Open();
    Choose("Falg3");
    Choose("Circle3");
    // The network goes only after both previews, so the ad request is the step that meets its
    // absence.
    Device::Current().FakeNetwork(false);
    Choose("watchad");
    EXPECT_FALSE(LoadingAdRunning());
    EXPECT_TRUE(Locked("Flag", 3));
    EXPECT_TRUE(Locked("Wheel", 3));
    // The flag preview is undone, yet the ad stays on offer: the wheel tab is open and its wheel
    // is still locked.
    EXPECT_EQ(FlagShown(), 1);
    EXPECT_TRUE(Offering(false));
    EXPECT_TRUE(ActiveSelf("Canvas/NoInternet"));
    EXPECT_TRUE(Log::Contains("No internet connection."));
}

TEST_F(CustomizationTest, PaintShowsOnlyThePaintPanelOfTheCurrentBus) {
    // Set before opening, because this test never taps the paint tab and looks at what opening
    // alone shows.
    MM_::carNumber = 2;
    Open();
    std::vector<bool> shown;
    for (int bus = 1; bus <= kBusCount; ++bus)
        shown.push_back(ActiveSelf(In("Paints/Bus" + std::to_string(bus) + "Paints")));
    EXPECT_THAT(shown, ::testing::ElementsAre(false, true, false));
}

TEST_F(CustomizationTest, UnknownStringsChangeNothing) {
    Open();
    // Near misses of valid strings: numbers out of range, a missing number, other spelling and
    // other case. They go straight to AllFuction because Choose accepts only what the buttons
    // stand for.
    for (const char* value :
         {"Falg7", "Falg0", "Flag2", "Circle", "Texture5", "texture1", "WatchAd", "paint", ""}) {
        SCOPED_TRACE(value);
        Custom().AllFuction(value);
        EXPECT_EQ(CustomizationScript::Flags, 1);
        EXPECT_EQ(CustomizationScript::Steering, 1);
        EXPECT_EQ(CustomizationScript::TextureNo, 1);
        EXPECT_EQ(FlagShown(), 1);
        EXPECT_THAT(PaintsShown(), ::testing::ElementsAre(1, 1, 1, 1));
        EXPECT_TRUE(Offering(true));
        EXPECT_FALSE(LoadingAdRunning());
        EXPECT_TRUE(ActiveSelf(In("Paints/Bus1Paints")));
    }
}

TEST_F(CustomizationTest, LockingWarnsAboutAnItemWithoutChildrenAndTreatsOneWithoutALockAsFree) {
    Open();
    // A new object has no children, which is the case that must warn and leave the buttons as they
    // are.
    SceneObject& bare = GetEngine().ActiveScene().CreateObject("Bare", &At(In("Flags")));
    auto& locking = bare.AddComponent<LockingFuntion>();
    // The component is made in code, so the two buttons it switches have to be wired by hand.
    locking.watchadbutton = &At(In("WatchAd"));
    locking.SelectBtn = &At(In("Done"));
    SetOffering(false);
    locking.Locking();
    EXPECT_TRUE(Offering(false)) << "nothing changes";
    EXPECT_TRUE(std::any_of(Log::Captured().begin(), Log::Captured().end(), [](const LogLine& l) {
        return l.level == LogLevel::Warning && l.text.find("has no children") != std::string::npos;
    }));
    // One child that is not a lock is enough to make the item count as free, and Done replaces the
    // ad.
    GetEngine().ActiveScene().CreateObject("Icon", &bare);
    locking.Locking();
    EXPECT_TRUE(Offering(true));
}

} // namespace
} // namespace bg::test
