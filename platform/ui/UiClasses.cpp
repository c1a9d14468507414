/*
 * Binds each UI component type to a string in the registry; the string is separate from the C++
 * name, so a class can be renamed while its registered name stays.
 */
#include "platform/ui/UiClasses.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace bg {

void RegisterUiClasses(Registry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<UiRect>("UiRect");
    registry.Add<Text>("Text");
    registry.Add<Image>("Image");
    registry.Add<Button>("Button");
    registry.Add<Slider>("Slider");
    registry.Add<InputField>("InputField");
}

} // namespace bg
