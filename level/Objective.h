#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

/// The objective panel's instruction for the current level, typed out by the typewriter, and the
/// button that dismisses it and shows the engine button. Published as `Instance` when first active.
class Objective : public bg::Behaviour {
public:
    static inline bg::Ref<Objective> Instance;

    bg::Ref<bg::Text> ObjectiveText;
    std::vector<std::string> Instructions; ///< one per level, index levelNo - 1
    bg::Ref<bg::SceneObject> EngineBtn;

    /// Writes the level's instruction, after one space, into the panel and the typewriter.
    void ObjectivePanel();
    /// Button: hides the objective and shows the engine button.
    void DisableObjective();

    static void Describe(bg::ClassBuilder<Objective>& c);

protected:
    void OnFirstActive() override;
};
