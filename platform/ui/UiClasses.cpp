#include "platform/ui/UiClasses.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bg {

void RegisterUiClasses(Registry& registry) {
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<Slider>("Slider");
    registry.Add<InputField>("InputField");
}

} // namespace bg
