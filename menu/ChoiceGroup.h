#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <vector>

/// Shows which of a row of choices is the current one (weather cards, tabs, customisation items):
/// the chosen entry's mark is shown and the others' hidden. The scene shows the starting choice's
/// mark; each choice's button calls Choose with its entry's index.
class ChoiceGroup : public bg::Component {
public:
    std::vector<bg::Ref<bg::SceneObject>> marks; ///< one per choice, in order

    /// Marks entry `index`; an index outside the marks changes nothing.
    void Choose(int index);

    static void Describe(bg::ClassBuilder<ChoiceGroup>& c);
};
