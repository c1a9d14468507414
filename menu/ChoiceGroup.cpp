/*
 * Shows one mark and hides the rest in a single pass.
 */
#include "menu/ChoiceGroup.h"

#include "platform/core/Registry.h"

void ChoiceGroup::Choose(int index) {
    // Checked first, since the loop would otherwise hide every mark.
    if (index < 0 || index >= static_cast<int>(marks.size()))
        return;
    for (std::size_t i = 0; i < marks.size(); ++i)
        marks[i]->SetActive(static_cast<int>(i) == index);
}

void ChoiceGroup::Describe(bg::ClassBuilder<ChoiceGroup>& c) {
    c.Field("marks", &ChoiceGroup::marks).Operation("Choose", &ChoiceGroup::Choose);
}
