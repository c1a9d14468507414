#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <vector>

/// Marks the chosen button of a row: full size for it, 0.8 for the five others.
class ButtonScale : public bg::Behaviour {
public:
    std::vector<bg::Ref<bg::SceneObject>> OtherButtonsButtons; ///< the row's other buttons

    /// Bound to the button that carries this: its scale to 1, entries 0 to 4 of the others to 0.8.
    void Scale();

    static void Describe(bg::ClassBuilder<ButtonScale>& c);
};
