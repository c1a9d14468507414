#include "menu/WeatherSelection.h"
#include "tests/menu/MenuTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

class MenuWeatherTest : public MenuTest {
protected:
    MenuWeatherTest() { StartMenu(); }
};

TEST_F(MenuWeatherTest, EnteringTheMenuLeavesTheShowroomAsTheSceneHasIt) {
    menu.sky->skyMaterial = rainSky;
    menu.mm->Rain1->SetActive(true);
    NewVisit();
    menu.sky->skyMaterial = rainSky;
    menu.floor->material = wetFloor;
    StartMenu();
    EXPECT_EQ(MM_::weather, 1);
    EXPECT_EQ(menu.sky->skyMaterial, rainSky);
    EXPECT_EQ(menu.floor->material, wetFloor);
}

TEST_F(MenuWeatherTest, EachWeatherButtonPreviewsItsSkyFloorAndRainAndAsksForTheLoadingAd) {
    const struct {
        const char* value;
        int code;
        std::shared_ptr<Material> sky;
        std::shared_ptr<Material> floor;
        bool rain;
    } cases[] = {{"Raining", 2, rainSky, wetFloor, true},
                 {"Day", 1, daySky, dryFloor, false},
                 {"Cloudy", 3, rainSky, wetFloor, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        menu.mm->Weahter(c.value);
        EXPECT_EQ(MM_::weather, c.code);
        EXPECT_EQ(menu.sky->skyMaterial, c.sky);
        EXPECT_EQ(menu.floor->material, c.floor);
        EXPECT_EQ(menu.mm->Rain1->ActiveSelf(), c.rain);
        EXPECT_EQ(menu.mm->Rain2->ActiveSelf(), c.rain);
        EXPECT_TRUE(LoadingAdRunning());
        EXPECT_FALSE(TapPlaying());
        EXPECT_THAT(ActivePanels(), ::testing::ElementsAre("MainMenu"));
        FinishLoadingAd();
    }
}

TEST_F(MenuWeatherTest, AnUnknownWeatherChangesNothingButStillAsksForTheLoadingAd) {
    menu.mm->Weahter("Raining");
    FinishLoadingAd();
    menu.mm->Weahter("Snow");
    EXPECT_EQ(MM_::weather, 2);
    EXPECT_EQ(menu.sky->skyMaterial, rainSky);
    EXPECT_TRUE(menu.mm->Rain1->ActiveSelf());
    EXPECT_TRUE(LoadingAdRunning());
}

// ---- the level's side ------------------------------------------------------------------------

class LevelWeatherTest : public SceneTest {
protected:
    struct Level {
        SceneObject* root;
        WeatherSelection* weather;
        Environment* sky;
        SceneObject* rain;
        SceneObject* sun;
        std::vector<SceneObject*> extraRain;
    };

    // The level scene's own look before the weather applies: a sunny sky, no rain, the sun on.
    Level BuildLevel() {
        Level l;
        l.root = &Create("Level");
        l.root->SetActive(false);
        l.sky = &Create("Sky", l.root).AddComponent<Environment>();
        l.sky->skyMaterial = sceneSky;
        l.rain = &Create("Rain", l.root);
        l.rain->SetActive(false);
        l.sun = &Create("Sun", l.root);
        l.weather = &Create("Weather", l.root).AddComponent<WeatherSelection>();
        l.weather->sunnySkybox = sunny;
        l.weather->rainySkybox = rainy;
        l.weather->rainEffect = l.rain;
        l.weather->DirectionLight = l.sun;
        l.weather->rotationSpeed = 2;
        for (int i = 0; i < 2; ++i) {
            l.extraRain.push_back(&Create("MoreRain" + std::to_string(i), l.root));
            l.extraRain.back()->SetActive(false);
            l.weather->AllRainsObject.push_back(l.extraRain.back());
        }
        l.weather->AllRainsObject.insert(l.weather->AllRainsObject.begin() + 1, nullptr);
        return l;
    }

    std::shared_ptr<Material> sceneSky = std::make_shared<Material>("SceneSky");
    std::shared_ptr<Material> sunny = std::make_shared<Material>("Sunny");
    std::shared_ptr<Material> rainy = std::make_shared<Material>("Rainy");
};

TEST_F(LevelWeatherTest, TheChosenWeatherSetsSkyRainAndSunWhenTheLevelStarts) {
    Step(90); // the sky turn depends on how long the game has run
    const struct {
        int code;
        std::shared_ptr<Material> sky;
        bool rain;
        bool sun;
        bool extraRain;
    } cases[] = {{1, sunny, false, true, false},
                 {2, rainy, true, false, true},
                 {3, rainy, false, true, false},
                 {0, sceneSky, false, true, false},
                 {4, sceneSky, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        rainy->SetFloat("_Rotation", 0);
        MM_::weather = c.code;
        Level level = BuildLevel();
        level.root->SetActive(true);
        Step();
        EXPECT_EQ(level.sky->skyMaterial, c.sky);
        EXPECT_EQ(level.rain->ActiveSelf(), c.rain);
        EXPECT_EQ(level.sun->ActiveSelf(), c.sun);
        for (SceneObject* extra : level.extraRain)
            EXPECT_EQ(extra->ActiveSelf(), c.extraRain);
        if (c.code == 3)
            EXPECT_NEAR(rainy->GetFloat("_Rotation"), Time::RealtimeSinceStart() * 2, 0.05);
        else
            EXPECT_EQ(rainy->GetFloat("_Rotation"), 0);
        Destroy(*level.root);
        Step();
    }
}

TEST_F(LevelWeatherTest, TheCloudySkyIsTurnedOnceNotKeptTurning) {
    Step(30);
    MM_::weather = 3;
    Level level = BuildLevel();
    level.root->SetActive(true);
    Step();
    const float turned = rainy->GetFloat("_Rotation");
    EXPECT_GT(turned, 0);
    Step(60);
    EXPECT_EQ(rainy->GetFloat("_Rotation"), turned);
}

} // namespace
} // namespace bg::test
