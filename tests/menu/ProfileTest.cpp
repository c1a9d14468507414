/*
 * Runs the menu scene with and without a stored player name and checks which panel comes up, when
 * the save button appears and what reaches the preferences. The fixture launches the game, drives
 * the interface with short scripts addressed by scene path, and reads the result back from the
 * scene objects. A stored name must be in place before the menu is reached, because that is when
 * the choice between profile and main menu is made. The last test builds the few objects involved
 * by hand instead of loading the scene.
 */
#include "menu/NameTransfer.h"
#include "platform/ui/InputField.h"
#include "tests/menu/MenuSceneTest.h"
#include "tests/support/MemoryPreferences.h"
#include "tests/support/SceneTest.h"

#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr const char* kEntry = "Canvas/Profile/Card/NameEntry";
constexpr const char* kSave = "Canvas/Profile/Card/Save";

class ProfileTest : public MenuSceneTest {
protected:
    /// Reaches the menu with `name` stored as the player's ("": none).
    void StartWithName(const std::string& name) {
        Launch(name);
        ReachMenu();
    }
    NameTransfer& Profile() const { return Get<NameTransfer>("Profile"); }
    InputField& Entry() const { return Get<InputField>(kEntry); }
    const std::string& Shown() const { return Get<Text>("Canvas/MainMenu/Driver/PlayerName").text; }
    // False also when both panels are active, so a test that expects the main menu has to check
    // that panel as well.
    bool Asking() const { return ActiveSelf("Canvas/Profile") && !ActiveSelf("Canvas/MainMenu"); }
    /// Types `name` and presses the button that stores it.
    void StoreName(const std::string& name) {
        // The name goes into the script unescaped, so it must hold no quote or line break. The
        // quotes let an empty name be typed too.
        Play("type " + std::string(kEntry) + " \"" + name + "\"\nclick Canvas/Profile/Card/StoreName");
    }
    void ChooseAge() { Play("click Canvas/Profile/Card/Age/Adult"); }
};

TEST_F(ProfileTest, TheFirstRunAsksForANameInPlaceOfTheMainMenu) {
    StartWithName("");
    EXPECT_TRUE(Asking());
    EXPECT_FALSE(ActiveSelf(kSave));
}

TEST_F(ProfileTest, ALaterRunWithAStoredNameGoesStraightToTheMainMenu) {
    StartWithName("Rosa");
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(ActiveSelf("Canvas/MainMenu"));
    EXPECT_TRUE(ActiveSelf(kSave));
    EXPECT_EQ(Shown(), "Rosa");
}

TEST_F(ProfileTest, ANameStoredOnTheFirstLaunchIsNotAskedForOnTheSecond) {
    KeepPrefsOnDisk();
    StartWithName("");
    ASSERT_TRUE(Asking());
    StoreName("Noor");
    Quit(); // what the game wrote is on disk

    // The test itself stores nothing this time, so "Noor" can come only from what the first launch
    // wrote.
    StartWithName("");
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(ActiveSelf(kSave));
    EXPECT_EQ(Shown(), "Noor");
}

TEST_F(ProfileTest, TheSaveButtonShowsOnceANameIsStoredAndTheAgeStepDoneInEitherOrder) {
    const struct {
        const char* name;
        std::vector<std::string> steps;
        bool shown;
    } cases[] = {{"name then age", {"name", "age"}, true},
                 {"age then name", {"age", "name"}, true},
                 {"the name twice", {"name", "name"}, false},
                 {"the age only", {"age"}, false}};
    StartWithName("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the name the previous row stored; with "Kai" still there the new visit would skip
        // the profile and the assertion below would stop the test.
        Prefs().SetString(prefs::kName, "");
        NewVisit();
        ASSERT_TRUE(Asking());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i] == "name" ? StoreName("Kai") : ChooseAge();
            const bool last = i + 1 == c.steps.size();
            // The button must stay hidden after the first of two steps. For "name then age" the
            // expected values are false, then true; for "the name twice" they are false both
            // times, so counting steps is not enough.
            EXPECT_EQ(ActiveSelf(kSave), last && c.shown) << "after step " << i + 1;
        }
    }
}

TEST_F(ProfileTest, StoringWritesTheTypedNameAtOnceTheLabelFollowsAndTheDriverCardPutsItBack) {
    StartWithName("");
    StoreName("Mira");
    EXPECT_EQ(Prefs().GetString(prefs::kName), "Mira");
    EXPECT_EQ(Profile().TheName, "Mira");
    EXPECT_TRUE(Profile().Name);
    Step();
    EXPECT_EQ(Shown(), "Mira");

    // Typed but not stored, so the field and the preferences now differ. The age step must follow,
    // since the save button clicked next stays hidden without it.
    Play(std::string("type ") + kEntry + " Mirabel");
    ChooseAge();
    Play("click " + std::string(kSave) + "\nclick Canvas/MainMenu/Driver");
    EXPECT_TRUE(Asking()) << "the driver card opens the profile";
    EXPECT_EQ(Entry().text, "Mira");
    EXPECT_EQ(Entry().textComponent->text, "Mira");
}

TEST_F(ProfileTest, AnEmptyNameIsStoredAndAskedForAgainNextTime) {
    StartWithName("");
    StoreName("");
    EXPECT_EQ(Prefs().GetString(prefs::kName), "");
    NewVisit();
    EXPECT_TRUE(Asking());
}

TEST_F(ProfileTest, ShowAdAsksForTheLoadingAd) {
    StartWithName("Rosa");
    Profile().ShowAD();
    EXPECT_TRUE(LoadingAdRunning());
}

// The reference name is the scene's to choose; the menu scene's is empty, so a profile built by
// hand shows that another one counts as no name.
class ProfileReferenceNameTest : protected MemoryPreferences, public SceneTest {};

TEST_F(ProfileReferenceNameTest, TheSceneReferenceNameDecidesWhatCountsAsNoName) {
    PreferenceStore::Current().SetString(prefs::kName, "Player");
    SceneObject& menu = Create("Menu");
    // The menu stays inactive throughout, which keeps the manager from starting; the panels' own
    // switches can still be read.
    menu.SetActive(false);
    MM_& mm = Create("MenuManager", &menu).AddComponent<MM_>();
    mm.mainMenuPanel = &Create("MainMenu", &menu);
    mm.Profile_Panel = &Create("Profile", &menu);
    mm.Profile_Panel->SetActive(false);
    MM_::Instance = &mm; // the manager's own start is not what this shows
    SceneObject& logic = Create("Profile", nullptr);
    logic.SetActive(false);
    auto& profile = logic.AddComponent<NameTransfer>();
    // Equal to the stored name, so a name that is not empty must still bring up the profile.
    profile.TheName = "Player";
    profile.InputField = &Create("NameEntry", &menu).AddComponent<InputField>();
    profile.TextDisplay = &Create("PlayerName", &menu).AddComponent<Text>();
    profile.Save_Button = &Create("Save", &menu);
    // Switched on last, so the profile starts with its references already set.
    logic.SetActive(true);
    Step();
    EXPECT_TRUE(mm.Profile_Panel->ActiveSelf());
    EXPECT_FALSE(mm.mainMenuPanel->ActiveSelf());
    // The static pointer outlives this test's scene and would otherwise be left pointing at a
    // destroyed manager.
    MM_::Instance = nullptr;
}

} // namespace
} // namespace bg::test
