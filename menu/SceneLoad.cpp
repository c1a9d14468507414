/*
 * Loads the scene at index 1 on first activation.
 */
#include "menu/SceneLoad.h"

#include "platform/scene/SceneManager.h"

void SceneLoad::OnFirstActive() {
    bg::Scenes().LoadByIndex(1);
}
