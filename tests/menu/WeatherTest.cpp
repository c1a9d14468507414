/*
 * Checks the weather on both sides of the scene change. In the menu a choice sets the static
 * MM_::weather and previews sky, floor and rain; in a level WeatherSelection turns the code into
 * sky, rain and sun when it starts. The codes are 1 for day, 2 for rain and 3 for cloudy, which
 * shares the rainy sky but has no rain. Since the code and the sky materials outlast a scene, the
 * tests set or reset them between rows.
 */
#include "menu/WeatherSelection.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/menu/MenuSceneTest.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace bg::test {
namespace {

class MenuWeatherTest : public MenuSceneTest {
protected:
    MenuWeatherTest() { StartMenu(); }

    const std::shared_ptr<Material>& Sky() const { return Get<Environment>("Sky").skyMaterial; }
    const std::shared_ptr<Material>& Floor() const { return Get<MeshRenderer>("Showroom/Floor").material; }
    bool Raining() const {
        // Both rain objects must agree whenever a test asks; after that, reading one is enough.
        EXPECT_EQ(ActiveSelf("Rain1"), ActiveSelf("Rain2"));
        return ActiveSelf("Rain1");
    }
};

TEST_F(MenuWeatherTest, EnteringTheMenuLeavesTheShowroomAsTheSceneHasIt) {
    // Moves away from the day setting first, otherwise the checks below would pass even if
    // entering the menu reset nothing.
    Mm().Weahter("Raining");
    FinishLoadingAd();
    NewVisit();
    EXPECT_EQ(MM_::weather, 1);
    EXPECT_EQ(Sky(), Mm().DaySky);
    EXPECT_EQ(Floor(), Mm().FloordayMat);
    EXPECT_FALSE(Raining());
}

TEST_F(MenuWeatherTest, EachWeatherCardPreviewsItsSkyFloorAndRainMarksItselfAndAsksForTheLoadingAd) {
    // The materials are named by pointer to member because they belong to the manager in the
    // loaded scene; they are looked up on it when a row is checked. The marks are listed as day,
    // rain, cloudy, which is not the order of the rows.
    const struct {
        const char* card;
        int code;
        std::shared_ptr<Material> MM_::*sky;
        std::shared_ptr<Material> MM_::*floor;
        bool rain;
        std::vector<bool> marks;
    } cases[] = {{"Rain", 2, &MM_::RainingSky, &MM_::FloorRainMat, true, {false, true, false}},
                 {"Day", 1, &MM_::DaySky, &MM_::FloordayMat, false, {true, false, false}},
                 {"Cloudy", 3, &MM_::RainingSky, &MM_::FloorRainMat, false, {false, false, true}}};
    Play("click Canvas/MainMenu/Play");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        // Lets the sound of the earlier click run out, so that the check for no tap below speaks
        // about the weather card alone.
        LetTapEnd();
        Play(std::string("click Canvas/Weather/Cards/") + c.card);
        EXPECT_EQ(MM_::weather, c.code);
        // Cloudy and rain expect the same sky and floor here, so the rain objects and the marks
        // are what tell the two apart.
        EXPECT_EQ(Sky(), Mm().*c.sky);
        EXPECT_EQ(Floor(), Mm().*c.floor);
        EXPECT_EQ(Raining(), c.rain);
        std::vector<bool> marks;
        for (const char* card : {"Day", "Rain", "Cloudy"})
            marks.push_back(ActiveSelf(std::string("Canvas/Weather/Cards/") + card + "/Chosen"));
        EXPECT_EQ(marks, c.marks);
        EXPECT_TRUE(LoadingAdRunning());
        EXPECT_FALSE(TapPlaying());
        EXPECT_THAT(ActivePanels(), ::testing::ElementsAre("Weather"));
        // Ends this row's ad, so the next row can see only the ad that its own click asked for.
        FinishLoadingAd();
    }
}

TEST_F(MenuWeatherTest, AnUnknownWeatherChangesNothingButStillAsksForTheLoadingAd) {
    // Starts from rain because falling back to day would then show. Its ad is finished first, so
    // the ad seen at the end belongs to the unknown weather.
    Mm().Weahter("Raining");
    FinishLoadingAd();
    Mm().Weahter("Snow");
    EXPECT_EQ(MM_::weather, 2);
    EXPECT_EQ(Sky(), Mm().RainingSky);
    EXPECT_TRUE(Raining());
    EXPECT_TRUE(LoadingAdRunning());
}

// ---- the level's side ------------------------------------------------------------------------

class LevelWeatherTest : public GameSceneTest {
protected:
    WeatherSelection& Weather() const { return Get<WeatherSelection>("Weather"); }
    const std::shared_ptr<Material>& Sky() const { return Get<Environment>("Sky").skyMaterial; }
};

TEST_F(LevelWeatherTest, TheChosenWeatherSetsSkyRainAndSunWhenTheLevelStarts) {
    Load("MM");
    Step(90); // the sky turn depends on how long the game has run
    // Codes 0 and 4 match no weather, so the level keeps the scene's sky, which is the sunny one,
    // with the sun on and no rain.
    const struct {
        int code;
        bool rainySky; // else the sunny one, which is also the scene's own
        bool rain;
        bool sun;
    } cases[] = {{1, false, false, true},
                 {2, true, true, false},
                 {3, true, false, true},
                 {0, false, false, true},
                 {4, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The first load only serves to get hold of the rainy material. The same material comes
        // back with the second load, so a turn left by the cloudy row would still be on it in the
        // rows after that.
        Load("Level", {1, 1, c.code, 1});
        const std::shared_ptr<Material> rainy = Weather().rainySkybox;
        // If both skies were one material, the comparison below would prove nothing.
        ASSERT_NE(rainy, Weather().sunnySkybox);
        rainy->SetFloat("_Rotation", 0);
        Load("Level", {1, 1, c.code, 1}); // afresh, with the turn undone
        Step();
        EXPECT_EQ(Sky(), c.rainySky ? rainy : Weather().sunnySkybox);
        EXPECT_EQ(ActiveSelf("VehicleCameraRig/Rain"), c.rain);
        EXPECT_EQ(ActiveSelf("Sun"), c.sun);
        // Only cloudy turns the sky, by the running time multiplied by the speed. The tolerance
        // covers the time that passes between the level's start and this reading.
        if (c.code == 3)
            EXPECT_NEAR(rainy->GetFloat("_Rotation"), Time::RealtimeSinceStart() * Weather().rotationSpeed,
                        0.05);
        else
            EXPECT_EQ(rainy->GetFloat("_Rotation"), 0);
    }
}

TEST_F(LevelWeatherTest, TheCloudySkyIsTurnedOnceNotKeptTurning) {
    Load("MM");
    Step(30);
    Load("Level", {1, 1, 3, 1});
    Step();
    const float turned = Sky()->GetFloat("_Rotation");
    EXPECT_GT(turned, 0);
    // The clock moves on for 60 more frames, so a sky turned each frame would no longer match the
    // stored value exactly.
    Step(60);
    EXPECT_EQ(Sky()->GetFloat("_Rotation"), turned);
}

// What the real level cannot show: further rain (it has none, and may list an empty entry) and a
// scene sky of its own that a weather the level does not know leaves alone.
class WeatherSelectionTest : public SceneTest {};

TEST_F(WeatherSelectionTest, OnlyRainSwitchesOnTheFurtherRainAndAnUnknownWeatherKeepsTheScenesSky) {
    const auto sceneSky = std::make_shared<Material>("SceneSky");
    const auto sunny = std::make_shared<Material>("Sunny");
    const auto rainy = std::make_shared<Material>("Rainy");
    const struct {
        int code;
        std::shared_ptr<Material> sky;
        bool extraRain;
    } cases[] = {
        {1, sunny, false}, {2, rainy, true}, {3, rainy, false}, {0, sceneSky, false}, {4, sceneSky, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Set before the level is switched on, because the component reads the code when it
        // starts.
        MM_::weather = c.code;
        SceneObject& level = Create("Level");
        // Kept inactive while it is put together, so nothing starts with half its references
        // missing.
        level.SetActive(false);
        Environment& env = Create("Sky", &level).AddComponent<Environment>();
        env.skyMaterial = sceneSky;
        auto& weather = Create("Weather", &level).AddComponent<WeatherSelection>();
        weather.sunnySkybox = sunny;
        weather.rainySkybox = rainy;
        weather.rainEffect = &Create("Rain", &level);
        weather.DirectionLight = &Create("Sun", &level);
        std::vector<SceneObject*> extra;
        for (int i = 0; i < 2; ++i) {
            extra.push_back(&Create("MoreRain" + std::to_string(i), &level));
            // Starts switched off, so an object found on afterwards was switched on by the
            // weather.
            extra.back()->SetActive(false);
            weather.AllRainsObject.push_back(extra.back());
        }
        // The empty entry sits between the two objects. The second one lighting up for code 2
        // shows that the walk skips the gap and carries on.
        weather.AllRainsObject.insert(weather.AllRainsObject.begin() + 1, nullptr);
        level.SetActive(true);
        Step();
        EXPECT_EQ(env.skyMaterial, c.sky);
        for (SceneObject* rain : extra)
            EXPECT_EQ(rain->ActiveSelf(), c.extraRain);
        // The level has to be gone before the next row builds another with the same names; the
        // step lets the destruction take effect.
        Destroy(level);
        Step();
    }
    // The static code outlives the test and would otherwise stay at 4 for the tests that follow.
    MM_::weather = 0;
}

} // namespace
} // namespace bg::test
