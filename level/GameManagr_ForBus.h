#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

#include <vector>

/// The level scene's manager: prepares the level, owns the pause, fail and complete panels, pays
/// out on completion and leaves the level through a loading ad. The other level behaviours reach
/// the shared sounds, panels and buttons through its `Instance`, published when first active.
class GameManagr_ForBus : public bg::Behaviour {
public:
    static inline bg::Ref<GameManagr_ForBus> Instance;
    /// Door presses in this level: 1 at the pick-up stop, 2 at the drop-off stop.
    static inline int DoorBtnPressCounter = 0;

    bg::Ref<bg::SceneObject> pausePanel;
    bg::Ref<bg::SceneObject> levelFailPanel;
    bg::Ref<bg::SceneObject> levelCompletePanel;
    bg::Ref<bg::SceneObject> ControlBtns; ///< on-screen driving controls
    bg::Ref<bg::SceneObject> VehicleCamera;
    bg::Ref<bg::SceneObject> ObjectivePanel;
    bg::Ref<bg::AudioSource> Music;
    bg::Ref<bg::AudioSource> CheckpointSound;
    bg::Ref<bg::AudioSource> DeathSound;
    bg::Ref<bg::AudioSource> CrowdSound;
    bg::Ref<bg::AudioSource> WelcomeMsg;
    bg::Ref<bg::AudioSource> DestinationMsg;
    bg::Ref<bg::AudioSource> HitSound;
    bg::Ref<bg::SceneObject> SkipButton;
    bg::Ref<bg::SceneObject> DoorButton;
    bg::Ref<bg::Text> LevelReward;
    bg::Ref<bg::Text> TimeReward;
    bg::Ref<bg::Text> TotalReward;
    bg::Ref<bg::Text> LevelRewardF;
    bg::Ref<bg::Text> TimeRewardF;
    bg::Ref<bg::Text> TotalRewardF;
    bg::Ref<bg::SceneObject> _Messages_Panels;
    std::vector<bg::Ref<bg::SceneObject>> Peoples; ///< passenger group per level, index levelNo - 1

    // Buttons of the level scene.
    void Pause();
    void Resume();
    void Restart();
    void Menu();
    void Next();
    void Show_Inter();
    /// Called by the alighting sequence once the last passenger is off.
    void LevelComplete();
    /// Called by the level timer when the time is up.
    void LevelFail();

    /// Door button: the first press boards the level's passengers, the second lets them off.
    void DoorOpen();
    /// Enables the boarding walkers of `people` half a second apart.
    bg::Sequence EnablePassengerPickScriptsWithDelay(bg::Ref<bg::SceneObject> people);
    /// Enables the alighting walkers of `people` half a second apart, then completes the level.
    bg::Sequence EnablePassengerDropScriptsWithDelay(bg::Ref<bg::SceneObject> people);

    // Control-mode buttons; the mode is remembered under "control".
    void Steering();
    void Buttons_Arrow();
    void Tilt();
    /// Steering wheel, then arrow buttons, then tilt, then the wheel again.
    void ChangeControl();
    // Pedal and arrow buttons (press and release): extra damping on the bus body.
    void GasPress();
    void GasRelease();
    void ArrowButtonPress();
    void ArrowButtonRelease();
    void BusHeadLightOn();
    void BusHeadLightOFF();

    /// The music down under a cutscene or at a stop, back up to its driving volume after.
    void SetMusicQuiet(bool quiet);

    /// True while the pause panel is on screen.
    bool PausePanelShown() const;
    /// True once LevelComplete has run in this scene.
    bool LevelCompleted() const { return m_completed; }
    /// False while paused, from the drop-off's door press on (delivered passengers are never lost
    /// to the clock) and once the level has ended: the level timer stands still then.
    bool LevelClockRuns() const;

    static void Describe(bg::ClassBuilder<GameManagr_ForBus>& c);

protected:
    void OnFirstActive() override;

private:
    bg::Sequence Restart_Delay();
    bg::Sequence Menu_Delay();
    /// The panel's common part of completion and failure.
    void EndLevel(const bg::Ref<bg::SceneObject>& panel);
    /// This level's passenger group, or null when `Peoples` has none for it.
    bg::SceneObject* LevelPeople() const;
    /// Stores the coins and the unlock of a first completion in mode 1; the coins paid, else 0.
    int PayForCompletion() const;

    bool m_completed = false;
    bool m_alighting = false;
    bool m_ended = false;
};
