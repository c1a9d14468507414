/*
 * Reads the stored progress once and opens the matching slots; slots beyond it keep the state the
 * scene gave them.
 */
#include "menu/LevelLockImages.h"

#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "state/PrefKeys.h"

void LevelLockImages::OnFirstActive() {
    unlock(bg::PreferenceStore::Current().GetInt(prefs::kLevels));
}

void LevelLockImages::unlock(int a) {
    // Progress 3 opens slots 0 and 1, and progress 1 or less opens none. The at() calls throw if
    // any list is shorter than the progress needs.
    for (int i = 0; i <= a - 2; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (auto* button = LevelBtns.at(slot)->GetComponent<bg::Button>())
            button->interactable = true;
        LevelBtns.at(slot)->SetActive(true);
        LockImage.at(slot)->SetActive(false);
        DoneImage.at(slot)->SetActive(true);
        GreenImage.at(slot)->SetActive(false);
    }
}

void LevelLockImages::Describe(bg::ClassBuilder<LevelLockImages>& c) {
    c.Field("LockImage", &LevelLockImages::LockImage)
        .Field("LevelBtns", &LevelLockImages::LevelBtns)
        .Field("DoneImage", &LevelLockImages::DoneImage)
        .Field("GreenImage", &LevelLockImages::GreenImage);
}
