/*
 * Checks that the settings panel's sliders and quality buttons reach the audio and render systems,
 * are stored, and return after a relaunch. It also covers the privacy button and two small
 * helpers, the panel switch and the choice group. Tests start the menu themselves instead of in
 * the constructor, because some must prepare the preferences first: the menu reads them as it
 * starts, so they have to be written between Launch and ReachMenu. Most input goes through
 * scripted clicks or slider calls, and the results are read from the systems as well as from the
 * widgets.
 */
#include "menu/MenuSettings.h"
#include "menu/ChoiceGroup.h"
#include "menu/PanelSwitch.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/ConsentService.h"
#include "platform/ui/Slider.h"
#include "tests/menu/MenuSceneTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace bg::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kMusic = "Canvas/Settings/Card/Music/Slider";
constexpr const char* kSound = "Canvas/Settings/Card/Sound/Slider";
constexpr const char* kSteering = "Canvas/Settings/Card/Steering/Slider";

class MenuSettingsTest : public MenuSceneTest {
protected:
    MenuSettings& Settings() const { return Get<MenuSettings>("@MenuSettings"); }
    Slider& SliderAt(const char* path) const { return Get<Slider>(path); }
    // Clicks the real button, so the menu must have been started.
    void OpenSettings() { Play("click Canvas/MainMenu/Settings"); }
    /// The chosen mark of low, medium and high.
    std::vector<bool> QualityShown() const {
        // The result is always in the order low, medium, high, so {true, false, false} means low.
        std::vector<bool> out;
        for (const char* level : {"Low", "Medium", "High"})
            out.push_back(ActiveSelf(std::string("Canvas/Settings/Card/Graphics/") + level + "/Chosen"));
        return out;
    }
    float Volume(AudioGroup group) const { return GetEngine().System<AudioSystem>().GroupVolume(group); }
    float SceneScale() const { return GetEngine().System<RenderSystem>().SceneScale(); }
    ConsentService& Consent() const { return GetEngine().System<SdkSystem>().Consent(); }
};

TEST_F(MenuSettingsTest, AFreshInstallStartsAtFullVolumeNormalSteeringAndHighQualityAndStoresNothing) {
    StartMenu();
    EXPECT_EQ(SliderAt(kMusic).value, 1);
    EXPECT_EQ(SliderAt(kSound).value, 1);
    EXPECT_EQ(SliderAt(kSteering).value, 1);
    EXPECT_THAT(QualityShown(), ElementsAre(false, false, true));
    EXPECT_EQ(Volume(AudioGroup::Music), 1);
    EXPECT_EQ(Volume(AudioGroup::Sound), 1);
    EXPECT_EQ(SceneScale(), 1);
    EXPECT_EQ(Prefs().GetString(MenuSettings::kMusicVolumeKey), "");
}

TEST_F(MenuSettingsTest, ChangesAreStoredAndComeBackOnTheNextLaunch) {
    // Has to come before the first launch: the values must outlive the Quit further down.
    KeepPrefsOnDisk();
    StartMenu();
    OpenSettings();
    // 0.25, 0.5 and 1.5 have exact binary forms, so the checks can use plain equality. Each also
    // differs from the default of 1, so falling back to the default after the relaunch would be
    // noticed.
    SliderAt(kMusic).SetValue(0.25f);
    SliderAt(kSound).SetValue(0.5f);
    SliderAt(kSteering).SetValue(1.5f);
    Play("click Canvas/Settings/Card/Graphics/Low");
    // Sent while low is chosen; the checks below expect low to remain, so an unknown number must
    // leave both the mark and the scale alone.
    Settings().SetQuality(7); // not a quality
    EXPECT_EQ(Volume(AudioGroup::Music), 0.25f);
    EXPECT_EQ(Volume(AudioGroup::Sound), 0.5f);
    EXPECT_THAT(QualityShown(), ElementsAre(true, false, false));
    EXPECT_EQ(SceneScale(), 0.5f) << "low quality draws the 3D view at half resolution";
    Play("click Canvas/Settings/Card/Graphics/Medium");
    EXPECT_THAT(QualityShown(), ElementsAre(false, true, false));
    EXPECT_EQ(SceneScale(), 0.75f);
    // Ends on low, not on the fresh install's high, so the relaunch can only pass if the choice
    // was stored.
    Play("click Canvas/Settings/Card/Graphics/Low");

    Quit();
    // The settings panel is not opened this time, so the values must have been applied by the
    // menu's start.
    StartMenu();
    EXPECT_EQ(SliderAt(kMusic).value, 0.25f);
    EXPECT_EQ(SliderAt(kSound).value, 0.5f);
    EXPECT_EQ(SliderAt(kSteering).value, 1.5f);
    EXPECT_THAT(QualityShown(), ElementsAre(true, false, false));
    EXPECT_EQ(Volume(AudioGroup::Music), 0.25f) << "the stored volumes apply before the panel is opened";
    EXPECT_EQ(Volume(AudioGroup::Sound), 0.5f);
    EXPECT_EQ(SceneScale(), 0.5f);
    EXPECT_EQ(MenuSettings::Read(MenuSettings::kSteeringSensitivityKey, 1), 1.5f);
}

TEST_F(MenuSettingsTest, AStoredValueThatIsNotANumberFallsBackToTheDefault) {
    Launch();
    Prefs().SetString(MenuSettings::kMusicVolumeKey, "loud");
    // Starts like a number but has a trailing letter. The whole text must be refused, giving 1 and
    // not 0.3.
    Prefs().SetString(MenuSettings::kSoundVolumeKey, "0.3x");
    // This one is a number but not a quality, and it ends in the same fallback, high.
    Prefs().SetString(MenuSettings::kGraphicsQualityKey, "7");
    ReachMenu();
    EXPECT_EQ(SliderAt(kMusic).value, 1);
    EXPECT_EQ(SliderAt(kSound).value, 1);
    EXPECT_THAT(QualityShown(), ElementsAre(false, false, true));
    EXPECT_EQ(SceneScale(), 1);
}

TEST_F(MenuSettingsTest, ThePrivacyButtonOpensTheOptionsFormOrSaysThatNoneApply) {
    StartMenu();
    OpenSettings();
    // The form is expected for Required and Obtained; the other two statuses must bring up the
    // notice instead.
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
        Consent().SetStatus(c.status);
        // Captured messages pile up, so without clearing them a form shown in one row would
        // satisfy the log check of a later one.
        Log::ClearCaptured();
        Play("click Canvas/Settings/Card/Privacy");
        EXPECT_EQ(Consent().OpenDialog().has_value(), c.form);
        EXPECT_EQ(Log::Contains("Showing privacy options form."), c.form);
        EXPECT_EQ(ActiveSelf("Canvas/Settings/PrivacyNotice"), !c.form)
            << "the player is told why nothing opens";
        if (!c.form)
            Play("click Canvas/Settings/PrivacyNotice/Card/OK");
        // Runs for both kinds of row: after a notice it proves that OK closed it, after a form
        // that no notice was up.
        EXPECT_FALSE(ActiveSelf("Canvas/Settings/PrivacyNotice"));
        // Answers the form a row may have left open, so the next row starts without a dialog. That
        // row then sets its own status.
        Consent().Decline();
    }
}

TEST_F(MenuSettingsTest, APanelSwitchShowsAndHidesItsOwnObject) {
    StartMenu();
    // The component sits on the very object it switches, so it has to be reachable while that
    // object is off.
    auto& popup = Get<PanelSwitch>("Canvas/PopUpEnough");
    popup.Show();
    EXPECT_TRUE(ActiveSelf("Canvas/PopUpEnough"));
    popup.Hide();
    EXPECT_FALSE(ActiveSelf("Canvas/PopUpEnough"));
}

TEST_F(MenuSettingsTest, AChoiceGroupShowsOnlyTheChosenMark) {
    StartMenu();
    auto& group = Get<ChoiceGroup>("Canvas/Weather/Cards");
    // Reads the marks anew at each call, so the same helper serves before and after a choice.
    const auto shown = [&] {
        std::vector<bool> out;
        for (const auto& mark : group.marks)
            out.push_back(mark->ActiveSelf());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "the scene marks the first choice";
    group.Choose(2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // With three marks the valid choices are 0 to 2, so 3 and -1 lie just outside either end.
    group.Choose(3);
    group.Choose(-1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true})) << "no such choice: nothing changes";
}

} // namespace
} // namespace bg::test
