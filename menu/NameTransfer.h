#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <string>

/// The player profile: asks for a name (in place of the main menu) while the stored one equals
/// `TheName`, and shows the save button once a name is stored and the age step is done. Must
/// start after MM_, whose published instance it reads: put it later in the scene file.
class NameTransfer : public bg::Behaviour {
public:
    std::string TheName; ///< the reference name; storing a name replaces it for this visit
    bg::Ref<bg::InputField> InputField;
    bg::Ref<bg::Text> TextDisplay; ///< shows the stored name
    bool Name = false;             ///< a name was stored in this visit
    bool Age = false;              ///< the age step was done in this visit
    bg::Ref<bg::SceneObject> Save_Button;

    /// Stores the typed name.
    void StorName();
    /// Marks the age step done.
    void Age_();
    /// Puts the stored name (as shown) back into the entry.
    void ResetName();
    void ShowAD();

    static void Describe(bg::ClassBuilder<NameTransfer>& c);

protected:
    void OnFirstActive() override;
    void OnFrame() override;
};
