/*
 * Registers the menu's classes with the registry it is handed, one row per class, each under a
 * text name equal to its C++ name. A new class needs both its include and a row here to be
 * registered by this call.
 */
#include "menu/MenuClasses.h"

#include "menu/CameraRotateAround.h"
#include "menu/ChoiceGroup.h"
#include "menu/CustomizationScript.h"
#include "menu/DailyReward7.h"
#include "menu/LevelLockImages.h"
#include "menu/LoadingScreenManager.h"
#include "menu/LockingFuntion.h"
#include "menu/MM_.h"
#include "menu/MenuSettings.h"
#include "menu/NameTransfer.h"
#include "menu/PanelSwitch.h"
#include "menu/SceneLoad.h"
#include "menu/WeatherSelection.h"
#include "platform/core/Registry.h"

void RegisterMenuClasses(bg::Registry& registry) {
    registry.Add<MM_>("MM_");
    registry.Add<SceneLoad>("SceneLoad");
    registry.Add<LevelLockImages>("LevelLockImages");
    registry.Add<CameraRotateAround>("CameraRotateAround");
    registry.Add<CustomizationScript>("CustomizationScript");
    // The text repeats the class's own spelling; renaming the class leaves the text as it was.
    registry.Add<LockingFuntion>("LockingFuntion");
    registry.Add<WeatherSelection>("WeatherSelection");
    registry.Add<LoadingScreenManager>("LoadingScreenManager");
    registry.Add<NameTransfer>("NameTransfer");
    registry.Add<DailyReward7>("DailyReward7");
    registry.Add<MenuSettings>("MenuSettings");
    registry.Add<PanelSwitch>("PanelSwitch");
    registry.Add<ChoiceGroup>("ChoiceGroup");
}
