#include "menu/MenuClasses.h"

#include "menu/MM_.h"
#include "menu/SceneLoad.h"

void RegisterMenuClasses(bg::Registry& registry) {
    registry.Add<MM_>("MM_");
    registry.Add<SceneLoad>("SceneLoad");
}
