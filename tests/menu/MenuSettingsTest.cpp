#include "menu/MenuSettings.h"
#include "menu/ChoiceGroup.h"
#include "menu/PanelSwitch.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/ConsentService.h"
#include "platform/ui/Slider.h"
#include "tests/menu/MenuTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

class MenuSettingsTest : public MenuTest {
protected:
    MenuSettings& BuildSettings() {
        SceneObject& holder = Child("Settings", *menu.root, true);
        auto& settings = holder.AddComponent<MenuSettings>();
        SceneObject& panel = *menu.mm->settingPanel;
        settings.musicSlider = &Child("MusicSlider", panel, true).AddComponent<Slider>();
        settings.soundSlider = &Child("SoundSlider", panel, true).AddComponent<Slider>();
        auto& steering = Child("SteeringSlider", panel, true).AddComponent<Slider>();
        steering.minValue = 0.5f;
        steering.maxValue = 2;
        settings.sensitivitySlider = &steering;
        for (const char* level : {"Low", "Medium", "High"})
            settings.qualityMarks.push_back(&Child(level, panel));
        return settings;
    }
    std::vector<bool> QualityShown(const MenuSettings& s) const {
        std::vector<bool> out;
        for (const auto& mark : s.qualityMarks)
            out.push_back(mark->ActiveSelf());
        return out;
    }

    float Volume(AudioGroup group) const { return audio.GroupVolume(group); }

    RenderSystem& render = engine.AddSystem(RenderSystem::CreateHeadless(engine));
};

TEST_F(MenuSettingsTest, AFreshInstallStartsAtFullVolumeNormalSteeringAndHighQualityAndStoresNothing) {
    MenuSettings& settings = BuildSettings();
    StartMenu();
    EXPECT_EQ(settings.musicSlider->value, 1);
    EXPECT_EQ(settings.soundSlider->value, 1);
    EXPECT_EQ(settings.sensitivitySlider->value, 1);
    EXPECT_THAT(QualityShown(settings), ::testing::ElementsAre(false, false, true));
    EXPECT_EQ(Volume(AudioGroup::Music), 1);
    EXPECT_EQ(Volume(AudioGroup::Sound), 1);
    EXPECT_EQ(render.SceneScale(), 1);
    EXPECT_EQ(Prefs().GetString(MenuSettings::kMusicVolumeKey), "");
}

TEST_F(MenuSettingsTest, ChangesAreStoredAndComeBackOnTheNextVisit) {
    MenuSettings& settings = BuildSettings();
    StartMenu();
    settings.musicSlider->onValueChanged.push_back(
        {&settings.Owner(), "MenuSettings", "MusicVolumeChanged", ""});
    settings.musicSlider->SetValue(0.25f);
    settings.soundSlider->value = 0.5f;
    settings.SoundVolumeChanged();
    settings.sensitivitySlider->value = 1.5f;
    settings.SensitivityChanged();
    settings.SetQuality(0);
    settings.SetQuality(7); // not a quality
    EXPECT_EQ(Volume(AudioGroup::Music), 0.25f);
    EXPECT_EQ(Volume(AudioGroup::Sound), 0.5f);
    EXPECT_THAT(QualityShown(settings), ::testing::ElementsAre(true, false, false));
    EXPECT_EQ(render.SceneScale(), 0.5f) << "low quality draws the 3D view at half resolution";
    settings.SetQuality(1);
    EXPECT_EQ(render.SceneScale(), 0.75f);
    settings.SetQuality(0);

    NewVisit();
    render.SetSceneScale(1); // as a fresh launch has it
    for (AudioGroup group : {AudioGroup::Music, AudioGroup::Sound})
        audio.SetGroupVolume(group, 1); // as a fresh launch has it
    MenuSettings& again = BuildSettings();
    StartMenu();
    EXPECT_EQ(again.musicSlider->value, 0.25f);
    EXPECT_EQ(again.soundSlider->value, 0.5f);
    EXPECT_EQ(again.sensitivitySlider->value, 1.5f);
    EXPECT_THAT(QualityShown(again), ::testing::ElementsAre(true, false, false));
    EXPECT_EQ(Volume(AudioGroup::Music), 0.25f) << "the stored volumes apply before the panel is opened";
    EXPECT_EQ(Volume(AudioGroup::Sound), 0.5f);
    EXPECT_EQ(render.SceneScale(), 0.5f);
    EXPECT_EQ(MenuSettings::Read(MenuSettings::kSteeringSensitivityKey, 1), 1.5f);
}

TEST_F(MenuSettingsTest, AStoredValueThatIsNotANumberFallsBackToTheDefault) {
    Prefs().SetString(MenuSettings::kMusicVolumeKey, "loud");
    Prefs().SetString(MenuSettings::kSoundVolumeKey, "0.3x");
    Prefs().SetString(MenuSettings::kGraphicsQualityKey, "7");
    MenuSettings& settings = BuildSettings();
    StartMenu();
    EXPECT_EQ(settings.musicSlider->value, 1);
    EXPECT_EQ(settings.soundSlider->value, 1);
    EXPECT_THAT(QualityShown(settings), ::testing::ElementsAre(false, false, true));
    EXPECT_EQ(render.SceneScale(), 1);
}

TEST_F(MenuSettingsTest, ThePrivacyButtonOpensTheOptionsFormOrSaysThatNoneApply) {
    MenuSettings& settings = BuildSettings();
    settings.privacyNotice = &Child("PrivacyNotice", *menu.mm->settingPanel);
    StartMenu();
    const struct {
        ConsentStatus status;
        bool form;
    } cases[] = {
        {ConsentStatus::NotRequired, false},
        {ConsentStatus::Unknown, false},
        {ConsentStatus::Required, true},
        {ConsentStatus::Obtained, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ConsentStatusName(c.status));
        sdk.Consent().SetStatus(c.status);
        Log::ClearCaptured();
        settings.privacyNotice->SetActive(false);
        settings.PrivacyOptions();
        EXPECT_EQ(sdk.Consent().OpenDialog().has_value(), c.form);
        EXPECT_EQ(Log::Contains("Showing privacy options form."), c.form);
        EXPECT_EQ(settings.privacyNotice->ActiveSelf(), !c.form) << "the player is told why nothing opens";
        sdk.Consent().Decline();
    }
}

TEST_F(MenuSettingsTest, APanelSwitchShowsAndHidesItsOwnObject) {
    StartMenu();
    auto& popup = menu.mm->PopUpEnough->AddComponent<PanelSwitch>();
    popup.Show();
    EXPECT_TRUE(menu.mm->PopUpEnough->ActiveSelf());
    popup.Hide();
    EXPECT_FALSE(menu.mm->PopUpEnough->ActiveSelf());
}

TEST_F(MenuSettingsTest, AChoiceGroupShowsOnlyTheChosenMark) {
    StartMenu();
    auto& group = menu.root->AddComponent<ChoiceGroup>();
    for (const char* name : {"Day", "Rain", "Cloudy"})
        group.marks.push_back(&Child(name, *menu.root, name == std::string("Day")));
    const auto shown = [&] {
        std::vector<bool> out;
        for (const auto& mark : group.marks)
            out.push_back(mark->ActiveSelf());
        return out;
    };
    group.Choose(2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    group.Choose(3);
    group.Choose(-1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true})) << "no such choice: nothing changes";
}

} // namespace
} // namespace bg::test
