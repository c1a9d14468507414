#include "menu/PanelSwitch.h"

#include "platform/core/SceneObject.h"

void PanelSwitch::Show() {
    Owner().SetActive(true);
}

void PanelSwitch::Hide() {
    Owner().SetActive(false);
}
