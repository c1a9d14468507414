/*
 * Exercises the bus selection by calling the menu manager's methods directly: browsing, buying,
 * earning free coins and moving the camera to the chosen bus. The shown bus is the static
 * MM_::carNumber, while coins and ownership live in the preferences, so tests set the preferences
 * first and then refresh the labels. Several tests carry state from one step or table row to the
 * next, which makes their order matter. A separate fixture checks the orbiting component on two
 * bare objects.
 */
#include "menu/CameraRotateAround.h"
#include "platform/device/Device.h"
#include "platform/sdk/AdSettings.h"
#include "tests/menu/MenuSceneTest.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

#include <glm/gtx/norm.hpp>

namespace bg::test {
namespace {

// The menu scene on the bus selection.
class ShowroomTest : public MenuSceneTest {
protected:
    static constexpr const char* kPriceTag = "Canvas/BusSelection/Controls/PriceTag";

    // Swaps the panels by hand instead of clicking through the menu, so no ad or tap sound from
    // those clicks is under way when a test begins.
    ShowroomTest() {
        StartMenu();
        At("Canvas/MainMenu").SetActive(false);
        At("Canvas/BusSelection").SetActive(true);
    }

    MM_& mm() { return Mm(); }
    int Coins() const { return Prefs().GetInt(prefs::kCoins); }
    std::vector<bool> SpecsShown() {
        std::vector<bool> out;
        for (const auto& spec : mm().Specification)
            out.push_back(spec->ActiveSelf());
        return out;
    }
    /// Steps the arrows until bus `bus` is shown, with its labels and buttons up to date.
    void ShowBus(int bus) {
        // The arrows cycle 1, 2, 3, 1, so a number outside 1 to 3 would loop for ever. If the bus
        // is already shown no arrow is pressed, and SelectCar is what brings the labels in line
        // with changed preferences.
        while (MM_::carNumber != bus)
            mm().CarNumberIncrease();
        mm().SelectCar();
    }
};

TEST_F(ShowroomTest, TheArrowsCycleThroughTheThreeBusesBothWaysAndRevealTheOtherArrow) {
    std::vector<int> forward;
    // Three presses go once round and end on bus 1 again, which is where the backward run has to
    // start.
    for (int i = 0; i < 3; ++i) {
        mm().CarNumberIncrease();
        forward.push_back(MM_::carNumber);
    }
    EXPECT_THAT(forward, ::testing::ElementsAre(2, 3, 1));
    EXPECT_TRUE(mm().left->ActiveSelf());
    std::vector<int> backward;
    for (int i = 0; i < 3; ++i) {
        mm().CarNumberDecrease();
        backward.push_back(MM_::carNumber);
    }
    EXPECT_THAT(backward, ::testing::ElementsAre(3, 2, 1));
    EXPECT_TRUE(mm().right->ActiveSelf());
    EXPECT_TRUE(TapPlaying());
}

TEST_F(ShowroomTest, EachBusShowsItsSpecificationAndPriceOrPurchasedWithTheMatchingButton) {
    Prefs().SetInt(prefs::kBus3Owned, 1);
    Prefs().SetInt(prefs::kBus2Owned, 2); // only exactly 1 means owned
    const struct {
        int bus;
        std::vector<bool> specs;
        const char* label;
        bool select;
    } cases[] = {{2, {false, true, false}, "10000$", false},
                 {3, {false, false, true}, "Purchased", true},
                 {1, {true, false, false}, "FREE", true}};
    // The rows follow the arrow order from bus 1: one press per row reaches 2, 3 and then 1.
    // Reordering them fails the assertion on the bus number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bus);
        mm().CarNumberIncrease();
        ASSERT_EQ(MM_::carNumber, c.bus);
        EXPECT_EQ(SpecsShown(), c.specs);
        EXPECT_EQ(mm().CarCoins->text, c.label);
        EXPECT_EQ(mm().SelectButton->ActiveSelf(), c.select);
        EXPECT_EQ(mm().BuyButton->ActiveSelf(), !c.select);
    }
}

TEST_F(ShowroomTest, BuyingNeedsTheWholePriceAndLeavesTheRest) {
    const struct {
        int bus;
        int coins;
        bool bought;
        const char* key;
    } cases[] = {{2, 9999, false, prefs::kBus2Owned},
                 {2, 10000, true, prefs::kBus2Owned},
                 {2, 12500, true, prefs::kBus2Owned},
                 {3, 19999, false, prefs::kBus3Owned},
                 {3, 20000, true, prefs::kBus3Owned}};
    // The rows sit on both sides of each price: 9999 is one coin short of bus 2, 10000 leaves
    // nothing and 12500 leaves 2500.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bus) + " with " + std::to_string(c.coins));
        // Ownership is cleared before ShowBus, or a bus bought in an earlier row would show the
        // select button instead of the buy button.
        Prefs().SetInt(prefs::kBus2Owned, 0);
        Prefs().SetInt(prefs::kBus3Owned, 0);
        Prefs().SetInt(prefs::kCoins, c.coins);
        mm().PopUpSuccess->SetActive(false);
        mm().PopUpEnough->SetActive(false);
        // A purchase hides the tag and browsing does not bring it back, so each row has to restore
        // it.
        At(kPriceTag).SetActive(true);
        ShowBus(c.bus);
        ASSERT_TRUE(mm().BuyButton->ActiveSelf());
        mm().BuyMethod();
        const int cost = c.bus == 2 ? 10000 : 20000;
        EXPECT_EQ(Coins(), c.bought ? c.coins - cost : c.coins);
        EXPECT_EQ(Prefs().GetInt(c.key), c.bought ? 1 : 0);
        EXPECT_EQ(mm().PopUpSuccess->ActiveSelf(), c.bought);
        EXPECT_EQ(mm().PopUpEnough->ActiveSelf(), !c.bought);
        EXPECT_EQ(mm().SelectButton->ActiveSelf(), c.bought);
        EXPECT_EQ(mm().BuyButton->ActiveSelf(), !c.bought);
        EXPECT_EQ(ActiveSelf(kPriceTag), !c.bought);
        // Here kCoins is the list of coin displays, not the preference key of the same name in
        // prefs. After buying bus 2 with 12500 the display reads "2500$".
        EXPECT_EQ(Get<Text>(kCoins[5]).text, std::to_string(Coins()) + "$");
    }
}

TEST_F(ShowroomTest, AfterAPurchaseThePriceTagStaysHiddenUntilTheNextVisit) {
    Prefs().SetInt(prefs::kCoins, 10000);
    ShowBus(2);
    mm().BuyMethod();
    // Goes on to bus 3 and back to bus 2, so the label is worked out afresh rather than left over
    // from the purchase.
    mm().CarNumberIncrease();
    mm().CarNumberDecrease();
    EXPECT_EQ(mm().CarCoins->text, "Purchased") << "the label still follows the bus";
    EXPECT_FALSE(ActiveSelf(kPriceTag));
    mm().CarNumberIncrease();
    EXPECT_EQ(mm().CarCoins->text, "20000$");
    EXPECT_FALSE(ActiveSelf(kPriceTag));

    NewVisit();
    EXPECT_TRUE(ActiveSelf(kPriceTag));
    // "Purchased" after a single press means this is bus 2, so the new visit began at bus 1 again.
    mm().CarNumberIncrease();
    EXPECT_EQ(mm().CarCoins->text, "Purchased");
}

TEST_F(ShowroomTest, FreeCoinsComeAtOnceWithOrWithoutAnAdButNeedTheNetwork) {
    // Compares the stored balance and each display in the list, so a display that was not
    // refreshed is caught.
    auto expectCoins = [&](int coins) {
        EXPECT_EQ(Coins(), coins);
        for (const char* display : kCoins)
            EXPECT_EQ(Get<Text>(display).text, std::to_string(coins) + "$") << display;
    };
    ASSERT_TRUE(Network().HasLoaded(AdFormat::Interstitial));
    mm().RewardedOnClick();
    expectCoins(200);
    EXPECT_TRUE(LoadingAdRunning());
    // Must be set before the ad finishes, because the reload that follows uses these settings.
    // With a fill rate of 0 it leaves no ad ready for the second click.
    AdSettings empty = Network().Settings();
    empty.fillRate = 0;
    Network().SetSettings(empty);
    FinishLoadingAd(); // the reload after it brings nothing

    ASSERT_FALSE(Network().HasLoaded(AdFormat::Interstitial));
    mm().RewardedOnClick();
    expectCoins(400);
    FinishLoadingAd();
    // The coins went from 200 to 400 with no ad to show, and a missing ad must not be taken for a
    // missing network.
    EXPECT_FALSE(Log::Contains("No internet connection."));
    EXPECT_FALSE(mm().NoInternetPanel->ActiveSelf());

    // With the network off the balance stays at 400 and the panel explains why.
    Device::Current().FakeNetwork(false);
    mm().RewardedOnClick();
    expectCoins(400);
    EXPECT_FALSE(LoadingAdRunning());
    EXPECT_TRUE(mm().NoInternetPanel->ActiveSelf());
    EXPECT_TRUE(Log::Contains("No internet connection."));
}

TEST_F(ShowroomTest, TheCameraAndFocusPointCloseSixPercentOfTheWayEachFrameWhateverItsLength) {
    const Vector3 camera0(0, 10, 0), target0(0, 0, 0);
    mm().Camera->GetTransform().SetPosition(camera0);
    mm().Target->GetTransform().SetPosition(target0);
    mm().CarNumberIncrease(); // bus 2
    const Vector3 mark = At("CamPositions/CamMark2").GetTransform().Position();
    const Vector3 bus = At("Showroom/Turntable2/Bus2").GetTransform().Position();
    // Exactly one frame may run between placing the objects and measuring them. A gap of 10 would
    // shrink by 0.6 in that frame, whether it lasted 0.1 s or less.
    GetEngine().RunFrame(0.1f); // a long frame moves no further than a short one
    EXPECT_LT(glm::distance(mm().Camera->GetTransform().Position(), camera0 + (mark - camera0) * 0.06f),
              1e-4f);
    EXPECT_LT(glm::distance(mm().Target->GetTransform().Position(), target0 + (bus - target0) * 0.06f),
              1e-4f);
    const Quaternion markTurn = At("CamPositions/CamMark2").GetTransform().Rotation();
    // The turn is taken over in full within the first frame, unlike the position. The absolute
    // value is needed because a quaternion and its negative stand for the same rotation.
    EXPECT_GT(std::abs(glm::dot(mm().Camera->GetTransform().Rotation(), markTurn)), 0.9999f);
    // Each frame leaves 94 percent of the gap, so 200 frames leave about four millionths of it.
    Step(200);
    EXPECT_LT(glm::distance(mm().Camera->GetTransform().Position(), mark), 1e-3f);
    EXPECT_LT(glm::distance(mm().Target->GetTransform().Position(), bus), 1e-3f);
}

// The orbit alone: the showroom's turntables turn about themselves, which shows no orbit.
class OrbitTest : public SceneTest {};

TEST_F(OrbitTest, TheOrbitTurnsAboutTheVerticalAxisThroughItsCentreOnlyWhileSwitchedOn) {
    SceneObject& pivot = Create("Pivot");
    pivot.GetTransform().SetPosition(Vector3(5, 0, 5));
    SceneObject& orbiting = Create("Orbiting");
    // Level with the pivot in x, 4 away in z and 2 above it: the orbit must keep the radius of 4
    // and the height of 2.
    orbiting.GetTransform().SetPosition(Vector3(5, 2, 9));
    auto& orbit = orbiting.AddComponent<CameraRotateAround>();
    orbit.RotateCamera = &orbiting;
    orbit.Player = &pivot;
    orbit.speed = 90;
    Step(30);
    EXPECT_EQ(orbiting.GetTransform().Position(), Vector3(5, 2, 9)) << "off until the scene switches it on";
    orbit.CheckForRotate = true;
    Simulate(1);
    const Vector3 p = orbiting.GetTransform().Position();
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(glm::distance(Vector2(p.x, p.z), Vector2(5, 5)), 4, 1e-3f);
    // The offset of 4 along z has become one along x. The absolute value leaves open which way
    // round it went.
    EXPECT_NEAR(std::abs(p.x - 5), 4, 1e-2f) << "a quarter turn in one second at 90 degrees per second";
    // The object starts unturned, so after a quarter turn its forward direction is square to the z
    // axis and the product is near 0.
    EXPECT_NEAR(std::abs(glm::dot(orbiting.GetTransform().Forward(), Vector3(0, 0, 1))), 0, 1e-2f)
        << "it turns as it goes round";
}

} // namespace
} // namespace bg::test
