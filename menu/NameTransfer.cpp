/*
 * Chooses between the profile panel and the main menu at the start, then stores the name the
 * player enters. OnFrame keeps the label equal to the stored name, and the save button appears
 * once both the name and age steps are done.
 */
#include "menu/NameTransfer.h"

#include "ads/AdsController.h"
#include "menu/MM_.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"
#include "state/PrefKeys.h"

void NameTransfer::OnFirstActive() {
    // A stored name that differs from TheName counts as already chosen, so the menu opens
    // directly.
    const bool asking = bg::PreferenceStore::Current().GetString(prefs::kName) == TheName;
    MM_& menu = *MM_::Instance;
    menu.mainMenuPanel->SetActive(!asking);
    menu.Profile_Panel->SetActive(asking);
    if (!asking)
        Save_Button->SetActive(true);
}

void NameTransfer::OnFrame() {
    TextDisplay->text = bg::PreferenceStore::Current().GetString(prefs::kName);
}

void NameTransfer::StorName() {
    // The label shows what the player typed.
    const bg::Text* label = InputField->textComponent.Get();
    // Falls back to the entry's own text when it has no label.
    TheName = label ? label->text : InputField->text;
    bg::PreferenceStore::Current().SetString(prefs::kName, TheName);
    Name = true;
    // The two steps may come in either order; whichever is second shows the button.
    if (Age)
        Save_Button->SetActive(true);
}

void NameTransfer::Age_() {
    Age = true;
    if (Name)
        Save_Button->SetActive(true);
}

void NameTransfer::ResetName() {
    // Takes the name from the label, which OnFrame refreshes from the store.
    InputField->SetText(TextDisplay->text);
}

void NameTransfer::ShowAD() {
    AdsController::Instance->ShowInterstitialAd_Loading_Admob();
}

void NameTransfer::Describe(bg::ClassBuilder<NameTransfer>& c) {
    c.Field("TheName", &NameTransfer::TheName)
        .Field("InputField", &NameTransfer::InputField)
        .Field("TextDisplay", &NameTransfer::TextDisplay)
        .Field("Name", &NameTransfer::Name)
        .Field("Age", &NameTransfer::Age)
        .Field("Save_Button", &NameTransfer::Save_Button)
        .Operation("StorName", &NameTransfer::StorName)
        .Operation("Age_", &NameTransfer::Age_)
        .Operation("ResetName", &NameTransfer::ResetName)
        .Operation("ShowAD", &NameTransfer::ShowAD);
}
