/*
 * Switches the owning object on or off, so a panel needs no class of its own for that.
 */
#include "menu/PanelSwitch.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

void PanelSwitch::Show() {
    Owner().SetActive(true);
}

void PanelSwitch::Hide() {
    Owner().SetActive(false);
}

void PanelSwitch::Describe(bg::ClassBuilder<PanelSwitch>& c) {
    c.Operation("Show", &PanelSwitch::Show).Operation("Hide", &PanelSwitch::Hide);
}
