#include "menu/NameTransfer.h"
#include "platform/ui/InputField.h"
#include "tests/menu/MenuTest.h"

#include <unistd.h>

#include <filesystem>

namespace bg::test {
namespace {

class ProfileTest : public MenuTest {
protected:
    /// The profile as the scene has it, after the manager; `theName` is the scene's reference name.
    NameTransfer& BuildProfile(const std::string& theName = "") {
        SceneObject& panel = *menu.mm->Profile_Panel;
        SceneObject& logic = Child("Profile", *menu.root, true);
        auto& profile = logic.AddComponent<NameTransfer>();
        profile.TheName = theName;
        SceneObject& entry = Child("NameEntry", panel, true);
        input = &entry.AddComponent<InputField>();
        input->textComponent = &Child("Label", entry, true).AddComponent<Text>();
        profile.InputField = input;
        display = &Child("PlayerName", *menu.mm->mainMenuPanel, true).AddComponent<Text>();
        profile.TextDisplay = display;
        profile.Save_Button = &Child("Save", panel);
        return profile;
    }
    bool Asking() const {
        return menu.mm->Profile_Panel->ActiveSelf() && !menu.mm->mainMenuPanel->ActiveSelf();
    }

    InputField* input = nullptr;
    Text* display = nullptr;
};

TEST_F(ProfileTest, TheFirstRunAsksForANameInPlaceOfTheMainMenu) {
    NameTransfer& profile = BuildProfile();
    StartMenu();
    EXPECT_TRUE(Asking());
    EXPECT_FALSE(profile.Save_Button->ActiveSelf());
}

TEST_F(ProfileTest, ALaterRunWithAStoredNameGoesStraightToTheMainMenu) {
    Prefs().SetString(prefs::kName, "Rosa");
    NameTransfer& profile = BuildProfile();
    StartMenu();
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(menu.mm->mainMenuPanel->ActiveSelf());
    EXPECT_TRUE(profile.Save_Button->ActiveSelf());
    EXPECT_EQ(display->text, "Rosa");
}

TEST_F(ProfileTest, ANameStoredOnTheFirstLaunchIsNotAskedForOnTheSecond) {
    const auto file =
        std::filesystem::temp_directory_path() / ("busgame-profile-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    PreferenceStore::SetCurrent(PreferenceStore::Open(file.string()));
    NameTransfer& first = BuildProfile();
    StartMenu();
    ASSERT_TRUE(Asking());
    input->SetText("Noor");
    first.StorName();
    PreferenceStore::SetCurrent(nullptr); // the game closes: what it wrote is on disk

    PreferenceStore::SetCurrent(PreferenceStore::Open(file.string()));
    NewVisit();
    NameTransfer& second = BuildProfile();
    StartMenu();
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(second.Save_Button->ActiveSelf());
    EXPECT_EQ(display->text, "Noor");
    PreferenceStore::SetCurrent(nullptr);
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}

TEST_F(ProfileTest, TheSceneReferenceNameDecidesWhatCountsAsNoName) {
    Prefs().SetString(prefs::kName, "Player");
    BuildProfile("Player");
    StartMenu();
    EXPECT_TRUE(Asking());
}

TEST_F(ProfileTest, TheSaveButtonShowsOnceANameIsStoredAndTheAgeStepDoneInEitherOrder) {
    const struct {
        const char* name;
        std::vector<std::string> calls;
        bool shown;
    } cases[] = {{"name then age", {"name", "age"}, true},
                 {"age then name", {"age", "name"}, true},
                 {"the name twice", {"name", "name"}, false},
                 {"the age only", {"age"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs().SetString(prefs::kName, "");
        NewVisit();
        NameTransfer& profile = BuildProfile();
        StartMenu();
        input->SetText("Kai");
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            c.calls[i] == "name" ? profile.StorName() : profile.Age_();
            const bool last = i + 1 == c.calls.size();
            EXPECT_EQ(profile.Save_Button->ActiveSelf(), last && c.shown) << "after call " << i + 1;
        }
    }
}

TEST_F(ProfileTest, StoringWritesTheTypedNameAtOnceAndTheLabelFollowsWithinAFrame) {
    NameTransfer& profile = BuildProfile();
    StartMenu();
    input->SetText("Mira");
    profile.StorName();
    EXPECT_EQ(Prefs().GetString(prefs::kName), "Mira");
    EXPECT_EQ(profile.TheName, "Mira");
    EXPECT_TRUE(profile.Name);
    Step();
    EXPECT_EQ(display->text, "Mira");
    input->SetText("Mirabel");
    profile.ResetName();
    EXPECT_EQ(input->text, "Mira");
    EXPECT_EQ(input->textComponent->text, "Mira");
}

TEST_F(ProfileTest, AnEmptyNameIsStoredAndAskedForAgainNextTime) {
    NameTransfer& profile = BuildProfile();
    StartMenu();
    profile.StorName();
    EXPECT_EQ(Prefs().GetString(prefs::kName), "");
    NewVisit();
    BuildProfile();
    StartMenu();
    EXPECT_TRUE(Asking());
}

TEST_F(ProfileTest, ShowAdAsksForTheLoadingAd) {
    NameTransfer& profile = BuildProfile();
    StartMenu();
    profile.ShowAD();
    EXPECT_TRUE(LoadingAdRunning());
}

} // namespace
} // namespace bg::test
