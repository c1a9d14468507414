/*
 * Runs a level's intro as two sequences started together: CutScenes times the intro and hands over
 * to driving, while Skip brings up the skip button. SkipFunction is the other way out, and does
 * the hand-over itself. All three work on the shared GameManagr_ForBus instance.
 */
#include "story/CutSceneManager.h"

#include "ads/AdsController.h"
#include "level/Bus_Load.h"
#include "level/GameManagr_ForBus.h"
#include "menu/MM_.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

#include <array>

namespace {

constexpr std::array kIntroSeconds{56.5f, 36.5f, 30.0f, 43.0f, 43.0f}; // by level
constexpr float kSkipButtonDelay = 5;

// Guards the index into kIntroSeconds: level 1 reads entry 0, level 5 entry 4, and levels 0 and 6
// have no intro.
bool HasIntro(int level) {
    return level >= 1 && level <= static_cast<int>(kIntroSeconds.size());
}

} // namespace

void CutSceneManager::OnFirstActive() {
    StartSequence("CutScenes", CutScenes());
    StartSequence("Skip", Skip());
}

bg::Sequence CutSceneManager::CutScenes() {
    co_await bg::NextFrame();
    GameManagr_ForBus::Instance->SetMusicQuiet(true);
    if (HasIntro(MM_::levelNo)) {
        co_await bg::WaitSeconds(kIntroSeconds[MM_::levelNo - 1]);
        Owner().Child(0).SetActive(false);
        Bus_Load::SetDrivingCamera(true);
        // Only the first level takes the skip button away when its intro ends by itself.
        if (MM_::levelNo == 1)
            GameManagr_ForBus::Instance->SkipButton->SetActive(false);
        else
            KeepSkipKeysOffTheDriving();
        GameManagr_ForBus::Instance->ObjectivePanel->SetActive(true);
    }
    // Outside the branch, so a level without an intro gets its music back too.
    GameManagr_ForBus::Instance->SetMusicQuiet(false);
}

void CutSceneManager::KeepSkipKeysOffTheDriving() const {
    if (auto* button = GameManagr_ForBus::Instance->SkipButton->GetComponent<bg::Button>())
        button->shortcuts = skipKeysAfterIntro;
}

bg::Sequence CutSceneManager::Skip() {
    co_await bg::WaitSeconds(kSkipButtonDelay);
    GameManagr_ForBus::Instance->SkipButton->SetActive(true);
}

// Repeats the closing steps of CutScenes, because deactivating the owner ends that sequence before
// it can reach them. Deactivation therefore comes last.
void CutSceneManager::SkipFunction() {
    Bus_Load::SetDrivingCamera(true);
    GameManagr_ForBus& manager = *GameManagr_ForBus::Instance;
    manager.SkipButton->SetActive(false);
    manager.ObjectivePanel->SetActive(true);
    manager.SetMusicQuiet(false);
    AdsController::Instance->ShowInterstitialAd_Admob();
    // Also ends CutScenes and Skip wherever they are.
    Owner().SetActive(false);
}

void CutSceneManager::Describe(bg::ClassBuilder<CutSceneManager>& c) {
    c.Field("skipKeysAfterIntro", &CutSceneManager::skipKeysAfterIntro)
        .Operation("SkipFunction", &CutSceneManager::SkipFunction);
}
