#pragma once

#include "platform/core/Component.h"
#include "platform/core/RegistryFwd.h"

/// Lets buttons show or hide the object it sits on: the menu's forward moves between panels and
/// the close buttons of notices and pop-ups.
class PanelSwitch : public bg::Component {
public:
    void Show();
    void Hide();

    static void Describe(bg::ClassBuilder<PanelSwitch>& c);
};
