#include "menu/CustomizationScript.h"
#include "menu/LockingFuntion.h"
#include "tests/menu/MenuTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

class CustomizationTest : public MenuTest {
protected:
    static constexpr int kItems = 6;
    static constexpr int kPaints = 4;

    struct Item {
        SceneObject* object;
        SceneObject* lock;
        LockingFuntion* locking;
    };

    CustomizationTest() {
        SceneObject& panel = Child("Customization", *menu.root, true);
        custom = &panel.AddComponent<CustomizationScript>();
        custom->watchadbutton = &Child("WatchAd", panel);
        custom->SelectBtn = &Child("SelectItem", panel, true);
        custom->Bus1Mat = Mat("Bus1");
        custom->Bus2Mat = Mat("Bus2");
        custom->Bus3Mat = Mat("Bus3");
        custom->Bus3ChairesMat = Mat("Seats3");
        custom->FlagMat = Mat("Flag");
        custom->Bus1tex = Textures("paint1-");
        custom->Bus2tex = Textures("paint2-");
        custom->Bus3tex = Textures("paint3-");
        custom->Bus3ChairesTex = Textures("seats3-");
        custom->FlagTex = Textures("flag", kItems);
        for (int i = 0; i < 3; ++i)
            custom->AllTextures.push_back(&Child("Paints" + std::to_string(i + 1), panel, i == 0));
        for (int k = 2; k <= kItems; ++k) {
            flags.push_back(MakeItem("Flag" + std::to_string(k), panel));
            wheels.push_back(MakeItem("Wheel" + std::to_string(k), panel));
            custom->AllFlags.push_back(flags.back().object);
            custom->AllSteering.push_back(wheels.back().object);
        }
        StartMenu();
    }

    static std::shared_ptr<Material> Mat(const std::string& name) { return std::make_shared<Material>(name); }
    static std::vector<std::shared_ptr<Texture>> Textures(const std::string& prefix, int count = kPaints) {
        std::vector<std::shared_ptr<Texture>> out;
        for (int i = 1; i <= count; ++i)
            out.push_back(std::make_shared<Texture>(prefix + std::to_string(i), 1, 1,
                                                    std::vector<std::uint8_t>(4, 255)));
        return out;
    }
    // An item as the scene has it: icon, frame, then the lock image (child 2), shown.
    Item MakeItem(const std::string& name, SceneObject& panel) {
        SceneObject& item = Child(name, panel, true);
        Child("Icon", item, true);
        Child("Frame", item, true);
        SceneObject& lock = Child("Lock", item, true);
        auto& locking = item.AddComponent<LockingFuntion>();
        locking.watchadbutton = custom->watchadbutton;
        locking.SelectBtn = custom->SelectBtn;
        return {&item, &lock, &locking};
    }
    static std::string TextureOf(const std::shared_ptr<Material>& m) {
        return m->mainTexture ? m->mainTexture->Name() : "none";
    }
    bool Offering(bool select) const {
        return custom->SelectBtn->ActiveSelf() == select && custom->watchadbutton->ActiveSelf() == !select;
    }

    CustomizationScript* custom = nullptr;
    std::vector<Item> flags;  // flags 2..6
    std::vector<Item> wheels; // wheels 2..6
};

TEST_F(CustomizationTest, StartingResetsTheChoicesAndTheSharedMaterialsToTheFirstTextures) {
    EXPECT_EQ(CustomizationScript::Steering, 1);
    EXPECT_EQ(CustomizationScript::Flags, 1);
    EXPECT_EQ(CustomizationScript::TextureNo, 1);
    EXPECT_EQ(TextureOf(custom->Bus1Mat), "paint1-1");
    EXPECT_EQ(TextureOf(custom->Bus2Mat), "paint2-1");
    EXPECT_EQ(TextureOf(custom->Bus3Mat), "paint3-1");
    EXPECT_EQ(TextureOf(custom->Bus3ChairesMat), "seats3-1");
    EXPECT_EQ(TextureOf(custom->FlagMat), "flag1");
}

TEST_F(CustomizationTest, APaintChangesOnlyTheCurrentBusAndOnBusThreeItsSeatsToo) {
    const struct {
        int bus;
        const char* bus1;
        const char* bus2;
        const char* bus3;
        const char* seats;
    } cases[] = {{1, "paint1-3", "paint2-1", "paint3-1", "seats3-1"},
                 {2, "paint1-3", "paint2-3", "paint3-1", "seats3-1"},
                 {3, "paint1-3", "paint2-3", "paint3-3", "seats3-3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bus);
        MM_::carNumber = c.bus;
        custom->AllFuction("Texture3");
        EXPECT_EQ(CustomizationScript::TextureNo, 3);
        EXPECT_EQ(TextureOf(custom->Bus1Mat), c.bus1);
        EXPECT_EQ(TextureOf(custom->Bus2Mat), c.bus2);
        EXPECT_EQ(TextureOf(custom->Bus3Mat), c.bus3);
        EXPECT_EQ(TextureOf(custom->Bus3ChairesMat), c.seats);
    }
    custom->AllFuction("Texture4");
    EXPECT_EQ(TextureOf(custom->Bus3Mat), "paint3-4");
    EXPECT_EQ(TextureOf(custom->Bus3ChairesMat), "seats3-4");
}

TEST_F(CustomizationTest, FlagsShowAtOnceAndOnlyTheFirstFlagAndWheelSwitchTheButtons) {
    custom->watchadbutton->SetActive(true);
    custom->SelectBtn->SetActive(false);
    custom->AllFuction("Falg5");
    EXPECT_EQ(CustomizationScript::Flags, 5);
    EXPECT_EQ(TextureOf(custom->FlagMat), "flag5");
    custom->AllFuction("Circle4");
    EXPECT_EQ(CustomizationScript::Steering, 4);
    EXPECT_TRUE(Offering(false)) << "items 2 to 6 leave the buttons to their Locking";
    custom->AllFuction("Falg1");
    EXPECT_EQ(TextureOf(custom->FlagMat), "flag1");
    EXPECT_TRUE(Offering(true));
    custom->watchadbutton->SetActive(true);
    custom->SelectBtn->SetActive(false);
    custom->AllFuction("Circle1");
    EXPECT_EQ(CustomizationScript::Steering, 1);
    EXPECT_TRUE(Offering(true));
}

// A locked flag tried on must not leave the watch-ad button on the paint or wheel tab, and back on
// the flag tab it is offered again.
TEST_F(CustomizationTest, EachTabOffersTheButtonForTheItemItShows) {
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
        custom->AllFuction(c.wheel);
        custom->AllFuction(c.flag);
        for (auto [tab, selects] : {std::pair{"Paint", c.paintSelects}, std::pair{"Wheel", c.wheelSelects},
                                    std::pair{"Flag", c.flagSelects}, std::pair{"Paint", c.paintSelects}}) {
            custom->ShowTabButtons(tab);
            EXPECT_TRUE(Offering(selects)) << tab;
        }
    }
    Log::ClearCaptured();
    custom->ShowTabButtons("Seats");
    EXPECT_TRUE(Offering(true)) << "an unknown tab changes nothing";
    EXPECT_TRUE(Log::Contains("CustomizationScript: no tab \"Seats\" (expected Paint, Flag or Wheel)"));
}

TEST_F(CustomizationTest, WatchAdUnlocksTheShownFlagAndWheelAtOnce) {
    custom->AllFuction("Falg4");
    custom->AllFuction("Circle2");
    flags[2].locking->Locking();
    EXPECT_TRUE(Offering(false));
    custom->AllFuction("watchad");
    EXPECT_TRUE(LoadingAdRunning());
    EXPECT_TRUE(Offering(true));
    for (int k = 2; k <= kItems; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(flags[k - 2].lock->ActiveSelf(), k != 4);
        EXPECT_EQ(wheels[k - 2].lock->ActiveSelf(), k != 2);
    }
    wheels[0].locking->Locking();
    EXPECT_TRUE(Offering(true)) << "the unlocked wheel offers the select button";
    wheels[3].locking->Locking();
    EXPECT_TRUE(Offering(false)) << "wheel 5 is still locked";
}

TEST_F(CustomizationTest, LeavingWithALockedFlagPutsTheLastFreeFlagBack) {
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
    SceneObject& panel = custom->Owner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* choice : c.choices)
            custom->AllFuction(choice);
        panel.SetActive(false);
        EXPECT_EQ(CustomizationScript::Flags, c.flag);
        EXPECT_EQ(TextureOf(custom->FlagMat), "flag" + std::to_string(c.flag));
        EXPECT_TRUE(Offering(true));
        panel.SetActive(true);
        for (const Item& item : flags)
            item.lock->SetActive(true);
        custom->AllFuction("Falg1");
    }
}

TEST_F(CustomizationTest, WatchAdOnTheFreeItemsUnlocksNothingButStillAsksForTheAd) {
    custom->watchadbutton->SetActive(true);
    custom->SelectBtn->SetActive(false);
    custom->AllFuction("watchad");
    EXPECT_TRUE(LoadingAdRunning());
    EXPECT_TRUE(Offering(true));
    for (const Item& item : flags)
        EXPECT_TRUE(item.lock->ActiveSelf());
    for (const Item& item : wheels)
        EXPECT_TRUE(item.lock->ActiveSelf());
}

TEST_F(CustomizationTest, WatchAdWithoutTheNetworkKeepsTheLocksAndFallsBackToTheFirstFlag) {
    custom->AllFuction("Falg3");
    custom->AllFuction("Circle3");
    Device::Current().FakeNetwork(false);
    custom->AllFuction("watchad");
    EXPECT_FALSE(LoadingAdRunning());
    EXPECT_TRUE(flags[1].lock->ActiveSelf());
    EXPECT_TRUE(wheels[1].lock->ActiveSelf());
    EXPECT_EQ(TextureOf(custom->FlagMat), "flag1");
    EXPECT_TRUE(Offering(false));
    EXPECT_TRUE(menu.mm->NoInternetPanel->ActiveSelf());
    EXPECT_TRUE(Log::Contains("No internet connection."));
}

TEST_F(CustomizationTest, PaintShowsOnlyThePaintPanelOfTheCurrentBus) {
    MM_::carNumber = 2;
    custom->AllFuction("Paint");
    std::vector<bool> shown;
    for (const auto& panel : custom->AllTextures)
        shown.push_back(panel->ActiveSelf());
    EXPECT_THAT(shown, ::testing::ElementsAre(false, true, false));
}

TEST_F(CustomizationTest, UnknownStringsChangeNothing) {
    for (const char* value :
         {"Falg7", "Falg0", "Flag2", "Circle", "Texture5", "texture1", "WatchAd", "paint", ""}) {
        SCOPED_TRACE(value);
        custom->AllFuction(value);
        EXPECT_EQ(CustomizationScript::Flags, 1);
        EXPECT_EQ(CustomizationScript::Steering, 1);
        EXPECT_EQ(CustomizationScript::TextureNo, 1);
        EXPECT_EQ(TextureOf(custom->FlagMat), "flag1");
        EXPECT_EQ(TextureOf(custom->Bus1Mat), "paint1-1");
        EXPECT_TRUE(Offering(true));
        EXPECT_FALSE(LoadingAdRunning());
        EXPECT_TRUE(custom->AllTextures[0]->ActiveSelf());
    }
}

TEST_F(CustomizationTest, LockingWarnsAboutAnItemWithoutChildrenAndTreatsOneWithoutALockAsFree) {
    SceneObject& bare = Child("Bare", *menu.root, true);
    auto& locking = bare.AddComponent<LockingFuntion>();
    locking.watchadbutton = custom->watchadbutton;
    locking.SelectBtn = custom->SelectBtn;
    custom->watchadbutton->SetActive(true);
    custom->SelectBtn->SetActive(false);
    locking.Locking();
    EXPECT_TRUE(Offering(false)) << "nothing changes";
    EXPECT_TRUE(std::any_of(Log::Captured().begin(), Log::Captured().end(), [](const LogLine& l) {
        return l.level == LogLevel::Warning && l.text.find("has no children") != std::string::npos;
    }));
    Child("Icon", bare, true);
    locking.Locking();
    EXPECT_TRUE(Offering(true));
}

} // namespace
} // namespace bg::test
