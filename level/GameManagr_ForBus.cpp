/*
 * Runs one level from its start to the panel that ends it. The start resets the shared state and
 * selects the wheel; then two door presses drive the trip, the first enabling the boarding walkers
 * and the second the alighting ones, whose sequence ends in LevelComplete. Completion and failure
 * meet in EndLevel, which stops the level clock and shows a panel, and the level is left through a
 * delayed scene load. The bus is looked up through BusCollision::Instance at each use, so that
 * instance and its Player must exist before this behaviour first becomes active.
 */
#include "level/GameManagr_ForBus.h"

#include "ads/AdsController.h"
#include "characters/PassengerDrop.h"
#include "characters/PassengerPick.h"
#include "level/Bus_Load.h"
#include "menu/MM_.h"
#include "platform/anim/Animator.h"
#include "platform/anim/NumberTween.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "route/BusCollision.h"
#include "state/PrefKeys.h"

#include <algorithm>

namespace {

constexpr int kLastLevel = 5;
constexpr int kFirstCompletionCoins = 1500;
constexpr int kRouteBonus = 1000; // of a first completion's coins; the rest is the time bonus
constexpr float kCounterSeconds = 2;
constexpr float kSceneChangeDelay = 0.1f;
constexpr const char* kMenuScene = "MM";
constexpr float kWalkerSpacing = 0.5f;
constexpr float kCompletionDelay = 10;
constexpr float kDrivingMusic = 0.4f;
constexpr float kQuietMusic = 0.1f;
// Linear drag of the bus body: low while the gas is held, seven times higher once it is released,
// so a coasting bus loses speed sooner.
constexpr float kGasDrag = 0.05f;
constexpr float kCoastDrag = 0.35f;
// Angular drag is higher while an arrow is held, which damps the swing of the bus, and drops back
// on release.
constexpr float kTurningAngularDrag = 0.2f;
constexpr float kStraightAngularDrag = 0.05f;

// The bus's parts as Refs, so a bus without one is reported like any missing reference.
bg::Ref<bg::DrivingControls> BusControls() {
    return BusCollision::Instance->Player->GetComponent<bg::DrivingControls>();
}
bg::Ref<bg::RigidBody> BusBody() {
    return BusCollision::Instance->Player->GetComponent<bg::RigidBody>();
}
bg::Ref<bg::VehicleController> BusVehicle() {
    return BusCollision::Instance->Player->GetComponent<bg::VehicleController>();
}

// Stores the number and switches the live controls together, because ChangeControl decides from
// the stored number alone. The pairs are 0 for tilt, 1 for the wheel and 2 for the touch buttons.
void SelectControl(int stored, bg::ControlMode mode) {
    bg::PreferenceStore::Current().SetInt(prefs::kControl, stored);
    BusControls()->SetMode(mode);
}

// Enabled one after another, in hierarchy order; walkers on inactive objects are left out.
template <typename Walker> std::vector<bg::Ref<Walker>> WalkersOf(bg::SceneObject& people) {
    // The raw pointers are turned into Refs before returning, since the callers wait between
    // walkers and test each one again after the wait.
    std::vector<Walker*> found;
    people.GetComponentsInChildren(found);
    return {found.begin(), found.end()};
}

} // namespace

// The private progress flags are not listed here; a new instance starts them at false from the
// header.
void GameManagr_ForBus::Describe(bg::ClassBuilder<GameManagr_ForBus>& c) {
    c.Static("DoorBtnPressCounter", &DoorBtnPressCounter)
        .Field("pausePanel", &GameManagr_ForBus::pausePanel)
        .Field("levelFailPanel", &GameManagr_ForBus::levelFailPanel)
        .Field("levelCompletePanel", &GameManagr_ForBus::levelCompletePanel)
        .Field("ControlBtns", &GameManagr_ForBus::ControlBtns)
        .Field("VehicleCamera", &GameManagr_ForBus::VehicleCamera)
        .Field("ObjectivePanel", &GameManagr_ForBus::ObjectivePanel)
        .Field("Music", &GameManagr_ForBus::Music)
        .Field("CheckpointSound", &GameManagr_ForBus::CheckpointSound)
        .Field("DeathSound", &GameManagr_ForBus::DeathSound)
        .Field("CrowdSound", &GameManagr_ForBus::CrowdSound)
        .Field("WelcomeMsg", &GameManagr_ForBus::WelcomeMsg)
        .Field("DestinationMsg", &GameManagr_ForBus::DestinationMsg)
        .Field("HitSound", &GameManagr_ForBus::HitSound)
        .Field("SkipButton", &GameManagr_ForBus::SkipButton)
        .Field("DoorButton", &GameManagr_ForBus::DoorButton)
        .Field("LevelReward", &GameManagr_ForBus::LevelReward)
        .Field("TimeReward", &GameManagr_ForBus::TimeReward)
        .Field("TotalReward", &GameManagr_ForBus::TotalReward)
        .Field("LevelRewardF", &GameManagr_ForBus::LevelRewardF)
        .Field("TimeRewardF", &GameManagr_ForBus::TimeRewardF)
        .Field("TotalRewardF", &GameManagr_ForBus::TotalRewardF)
        .Field("_Messages_Panels", &GameManagr_ForBus::_Messages_Panels)
        .Field("Peoples", &GameManagr_ForBus::Peoples)
        .Operation("Pause", &GameManagr_ForBus::Pause)
        .Operation("Resume", &GameManagr_ForBus::Resume)
        .Operation("Restart", &GameManagr_ForBus::Restart)
        .Operation("Menu", &GameManagr_ForBus::Menu)
        .Operation("Next", &GameManagr_ForBus::Next)
        .Operation("Show_Inter", &GameManagr_ForBus::Show_Inter)
        .Operation("LevelComplete", &GameManagr_ForBus::LevelComplete)
        .Operation("LevelFail", &GameManagr_ForBus::LevelFail)
        .Operation("DoorOpen", &GameManagr_ForBus::DoorOpen)
        .Operation("Steering", &GameManagr_ForBus::Steering)
        .Operation("Buttons_Arrow", &GameManagr_ForBus::Buttons_Arrow)
        .Operation("Tilt", &GameManagr_ForBus::Tilt)
        .Operation("ChangeControl", &GameManagr_ForBus::ChangeControl)
        .Operation("GasPress", &GameManagr_ForBus::GasPress)
        .Operation("GasRelease", &GameManagr_ForBus::GasRelease)
        .Operation("ArrowButtonPress", &GameManagr_ForBus::ArrowButtonPress)
        .Operation("ArrowButtonRelease", &GameManagr_ForBus::ArrowButtonRelease)
        .Operation("BusHeadLightOn", &GameManagr_ForBus::BusHeadLightOn)
        .Operation("BusHeadLightOFF", &GameManagr_ForBus::BusHeadLightOFF);
}

void GameManagr_ForBus::OnFirstActive() {
    bg::Device::Current().SetTargetFrameRate(bg::Device::kDefaultFrameRate);
    Instance = this;
    // A level can be entered while the scale still has another value, and the scaled waits below
    // would not run out at 0.
    bg::Time::SetTimeScale(1);
    // Every level starts with the steering wheel, whatever mode the last one ended in.
    SelectControl(1, bg::ControlMode::SteeringWheel);
    // The counter is static and outlives a scene reload. Without this reset, a restart after
    // boarding would begin at 1 and the first press would count as the drop-off.
    DoorBtnPressCounter = 0;
    AdsController::Instance->HideAllBanners();
    AdsController::Instance->ShowBanner(0);
}

// Asks the hierarchy, not just the panel's own flag, so a panel under an inactive parent counts as
// hidden. An unset panel also gives false.
bool GameManagr_ForBus::PausePanelShown() const {
    const bg::SceneObject* panel = pausePanel.Get();
    return panel && panel->ActiveInHierarchy();
}

void GameManagr_ForBus::SetMusicQuiet(bool quiet) {
    Music->volume = quiet ? kQuietMusic : kDrivingMusic;
}

// Leaves the time scale alone: the bus stops because its object is switched off, and the level
// timer stops because LevelClockRuns sees the panel.
void GameManagr_ForBus::Pause() {
    pausePanel->SetActive(true);
    BusCollision::Instance->Player->SetActive(false);
    Bus_Load::SetDrivingCamera(true);
}

void GameManagr_ForBus::Resume() {
    bg::Time::SetTimeScale(1);
    pausePanel->SetActive(false);
    BusCollision::Instance->Player->SetActive(true);
}

// The scale goes back to 1 before the sequence starts, because the wait in Restart_Delay is
// scaled.
void GameManagr_ForBus::Restart() {
    bg::Time::SetTimeScale(1);
    StartSequence("Restart_Delay", Restart_Delay());
}

void GameManagr_ForBus::Menu() {
    bg::Time::SetTimeScale(1);
    StartSequence("Menu_Delay", Menu_Delay());
}

// Below level 5 the number goes up and the same scene is reloaded, so from level 3 the reload
// starts level 4. Level 5 leads to the menu, and a higher number does nothing.
void GameManagr_ForBus::Next() {
    bg::Time::SetTimeScale(1);
    if (MM_::levelNo < kLastLevel) {
        ++MM_::levelNo;
        StartSequence("Restart_Delay", Restart_Delay());
    } else if (MM_::levelNo == kLastLevel) {
        StartSequence("Menu_Delay", Menu_Delay());
    }
}

void GameManagr_ForBus::Show_Inter() {
    AdsController::Instance->ShowInterstitialAd_Admob();
}

bool GameManagr_ForBus::LevelClockRuns() const {
    return !PausePanelShown() && !m_alighting && !m_ended;
}

void GameManagr_ForBus::EndLevel(const bg::Ref<bg::SceneObject>& panel) {
    // Set before the pause panel is hidden, so that the clock does not start again when Resume
    // runs. Nothing in this class clears it.
    m_ended = true;
    // The end replaces the pause panel, or both would show over a switched-off bus.
    if (PausePanelShown())
        Resume();
    // Resume has done this only if the pause panel was up; the counters and the delayed scene load
    // need it in the other case too.
    bg::Time::SetTimeScale(1);
    Music->Play();
    Bus_Load::SetDrivingCamera(true);
    panel->SetActive(true);
    VehicleCamera->SetActive(true);
}

void GameManagr_ForBus::LevelComplete() {
    m_completed = true;
    EndLevel(levelCompletePanel);
    const int paid = PayForCompletion();
    // The counters add up to what this completion paid, nothing for a repeat.
    const int routeBonus = std::min(paid, kRouteBonus);
    // A paid completion of 1500 counts up to 1000, 500 and 1500; a repeat pays 0 and all three
    // stay at 0.
    bg::NumberTween::Start(*this, *LevelReward, 0, routeBonus, kCounterSeconds);
    bg::NumberTween::Start(*this, *TimeReward, 0, paid - routeBonus, kCounterSeconds);
    bg::NumberTween::Start(*this, *TotalReward, 0, paid, kCounterSeconds);
}

// The stored level number is the highest one unlocked. Completing level 3 with 3 stored pays 1500
// and stores 4; completing it again finds 4 >= 4 and pays 0. In any mode other than 1, neither
// coins nor unlock change.
int GameManagr_ForBus::PayForCompletion() const {
    if (MM_::mode != 1)
        return 0;
    bg::Log::Info("Mode {}", MM_::mode);
    bg::PreferenceStore& store = bg::PreferenceStore::Current();
    // Only a first completion pays: later ones find the next level already unlocked.
    if (store.GetInt(prefs::kLevels) >= MM_::levelNo + 1 || store.GetInt(prefs::kLevels) > kLastLevel - 1)
        return 0;
    store.SetInt(prefs::kCoins, store.GetInt(prefs::kCoins) + kFirstCompletionCoins);
    store.SetInt(prefs::kLevels, MM_::levelNo + 1);
    return kFirstCompletionCoins;
}

void GameManagr_ForBus::LevelFail() {
    EndLevel(levelFailPanel);
    // The fail counters run down to 0 from fixed amounts, with 1000 and 1000 making the 2000 of
    // the total. They are display only: no preference is written.
    bg::NumberTween::Start(*this, *LevelRewardF, 1000, 0, kCounterSeconds);
    bg::NumberTween::Start(*this, *TimeRewardF, 1000, 0, kCounterSeconds);
    bg::NumberTween::Start(*this, *TotalRewardF, 2000, 0, kCounterSeconds);
}

// Shared by Restart and Next. It reloads whichever scene is active, so the level that comes up
// depends on MM_::levelNo at that moment, which Next has raised beforehand.
bg::Sequence GameManagr_ForBus::Restart_Delay() {
    AdsController::Instance->ShowInterstitialAd_Loading_Admob();
    // Scaled: the countdown holds the time scale at 0, so this runs out only once it has ended.
    co_await bg::WaitSeconds(kSceneChangeDelay);
    bg::Scenes().LoadByIndex(bg::Scenes().ActiveBuildIndex());
}

bg::Sequence GameManagr_ForBus::Menu_Delay() {
    AdsController::Instance->ShowInterstitialAd_Loading_Admob();
    co_await bg::WaitSeconds(kSceneChangeDelay);
    bg::Scenes().LoadByName(kMenuScene);
}

// Level 1 is entry 0. A level number of 0 gives index -1 and a number past the list gives an index
// beyond its end; both return null.
bg::SceneObject* GameManagr_ForBus::LevelPeople() const {
    const int index = MM_::levelNo - 1;
    if (index < 0 || index >= static_cast<int>(Peoples.size()))
        return nullptr;
    return Peoples[index].Get();
}

// The button hides itself first, so one stop cannot count two presses; it has to be shown again
// for the next stop. The counter is raised before it is tested, so the first press sees 1. From a
// third press on, only the door animation plays.
void GameManagr_ForBus::DoorOpen() {
    DoorButton->SetActive(false);
    ++DoorBtnPressCounter;
    BusCollision::Instance->Door->Require<bg::Animator>().Play("DoorOpen");
    if (DoorBtnPressCounter == 1) {
        WelcomeMsg->Play();
        if (bg::SceneObject* people = LevelPeople())
            StartSequence("EnablePassengerPickScriptsWithDelay", EnablePassengerPickScriptsWithDelay(people));
    } else if (DoorBtnPressCounter == 2) {
        // Stops the level clock at the press itself, before the first walker moves, so the time it
        // takes to alight costs nothing.
        m_alighting = true;
        DestinationMsg->Play();
        if (bg::SceneObject* people = LevelPeople())
            StartSequence("EnablePassengerDropScriptsWithDelay", EnablePassengerDropScriptsWithDelay(people));
    }
}

// The group is taken by value because the sequence goes on after the caller has returned, and a
// plain reference could dangle across the waits. The list of walkers is built once at the start,
// so walkers added later are not enabled. Three walkers start at 0.5, 1 and 1.5 seconds.
bg::Sequence GameManagr_ForBus::EnablePassengerPickScriptsWithDelay(bg::Ref<bg::SceneObject> people) {
    for (const bg::Ref<PassengerPick>& walker : WalkersOf<PassengerPick>(*people)) {
        co_await bg::WaitSeconds(kWalkerSpacing);
        // A walker removed meanwhile is skipped rather than ending the sequence.
        if (walker)
            walker->SetEnabled(true);
    }
}

bg::Sequence GameManagr_ForBus::EnablePassengerDropScriptsWithDelay(bg::Ref<bg::SceneObject> people) {
    for (const bg::Ref<PassengerDrop>& walker : WalkersOf<PassengerDrop>(*people)) {
        co_await bg::WaitSeconds(kWalkerSpacing);
        if (walker)
            walker->SetEnabled(true);
    }
    // Counted from the moment the last walker is enabled, not from its arrival. With four walkers,
    // completion comes 4 * 0.5 + 10 = 12 seconds after the sequence starts.
    co_await bg::WaitSeconds(kCompletionDelay);
    SetMusicQuiet(false);
    // A level that ran out of time meanwhile stays failed: no second panel, no pay-out.
    if (!levelFailPanel->ActiveSelf())
        Instance->LevelComplete();
}

void GameManagr_ForBus::Steering() {
    bg::Log::Info("Switch Control");
    SelectControl(1, bg::ControlMode::SteeringWheel);
}

void GameManagr_ForBus::Buttons_Arrow() {
    SelectControl(2, bg::ControlMode::TouchButtons);
}

void GameManagr_ForBus::Tilt() {
    SelectControl(0, bg::ControlMode::Tilt);
}

// Each stored number selects the next mode: 0 goes to 1, 1 to 2 and 2 back to 0. Calling the
// button methods keeps the stored number and the live mode in step. Any other stored number
// changes nothing.
void GameManagr_ForBus::ChangeControl() {
    switch (bg::PreferenceStore::Current().GetInt(prefs::kControl)) {
    case 0:
        Steering();
        break;
    case 1:
        Buttons_Arrow();
        break;
    case 2:
        Tilt();
        break;
    default:
        break;
    }
}

// The pedal and arrow handlers only change damping on the body; they apply no force or steering
// themselves.
void GameManagr_ForBus::GasPress() {
    BusBody()->drag = kGasDrag;
}

void GameManagr_ForBus::GasRelease() {
    BusBody()->drag = kCoastDrag;
}

void GameManagr_ForBus::ArrowButtonPress() {
    BusBody()->angularDrag = kTurningAngularDrag;
}

void GameManagr_ForBus::ArrowButtonRelease() {
    BusBody()->angularDrag = kStraightAngularDrag;
}

void GameManagr_ForBus::BusHeadLightOn() {
    BusVehicle()->lowBeam = true;
}

void GameManagr_ForBus::BusHeadLightOFF() {
    BusVehicle()->lowBeam = false;
}
