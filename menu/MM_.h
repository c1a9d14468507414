#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

/// The main menu. Owns the choices that cross into the level scene as static values, alive for
/// the whole run and never stored, and every panel the menu's buttons move between.
class MM_ : public bg::Behaviour {
public:
    static inline int levelNo = 0;   ///< level to play, 1..5
    static inline int carNumber = 0; ///< chosen bus, 1..3
    static inline int weather = 0;   ///< 1 day, 2 rain, 3 cloudy
    static inline int mode = 0;      ///< game mode; 1 is the only one offered
    static inline bg::Ref<MM_> Instance;

    bg::Ref<bg::SceneObject> mainMenuPanel;
    bg::Ref<bg::SceneObject> levelSelectionPanel;
    bg::Ref<bg::SceneObject> loadingPanel;
    bg::Ref<bg::SceneObject> settingPanel;
    bg::Ref<bg::SceneObject> exitPanel;
    bg::Ref<bg::SceneObject> ModeSelectionPanel;
    bg::Ref<bg::SceneObject> LvlPlaybtn;
    bg::Ref<bg::SceneObject> BusSelection;
    bg::Ref<bg::SceneObject> WeatherSelection;
    bg::Ref<bg::SceneObject> Profile_Panel;
    bg::Ref<bg::SceneObject> NoInternetPanel;
    bg::Ref<bg::SceneObject> SelectButton;
    bg::Ref<bg::SceneObject> BuyButton;
    bg::Ref<bg::SceneObject> left;
    bg::Ref<bg::SceneObject> right;
    bg::Ref<bg::SceneObject> PopUpSuccess;
    bg::Ref<bg::SceneObject> PopUpEnough;
    bg::Ref<bg::AudioSource> BtnTapSound;
    bg::Ref<bg::SceneObject> Bus1;
    bg::Ref<bg::SceneObject> Bus2;
    bg::Ref<bg::SceneObject> Bus3;
    std::vector<bg::Ref<bg::SceneObject>> Specification;
    bg::Ref<bg::Text> CarCoins;
    std::vector<bg::Ref<bg::Text>> TotalCoins;
    bg::Ref<bg::SceneObject> Camera;
    bg::Ref<bg::SceneObject> Target;
    bg::Ref<bg::SceneObject> Environment;
    bg::Ref<bg::SceneObject> Floor;
    bg::Ref<bg::SceneObject> Rain1;
    bg::Ref<bg::SceneObject> Rain2;
    std::vector<bg::Ref<bg::SceneObject>> CamPosition;
    std::shared_ptr<bg::Material> DaySky;
    std::shared_ptr<bg::Material> RainingSky;
    std::shared_ptr<bg::Material> FloorRainMat;
    std::shared_ptr<bg::Material> FloordayMat;
    // Where the four links lead; http or https only.
    std::string RateUsURL;
    std::string MoreGamesURL;
    std::string PrivacyPolicyURL;
    std::string BusGameURL;

    void MainMenuSelection(const std::string& value);
    void Modeselection(const std::string& value);
    void ExitSelection(const std::string& value);
    void Show_Inter();
    void LevelsSelection(const std::string& value);
    void LevelPlayButton();
    void SelectCar();
    void CarNumberIncrease();
    void CarNumberDecrease();
    void BuyMethod();
    void RewardedOnClick();
    void updatecoins();
    void Weahter(const std::string& value);

    static void Describe(bg::ClassBuilder<MM_>& c);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    void PlayTap();
    /// Buys bus `carNumber` when the balance reaches `cost`; `ownedKey` is its ownership key.
    void Buy(int cost, const char* ownedKey);
    bg::Sequence successLoad();
    bg::Sequence NotEnoughLoad();
};
