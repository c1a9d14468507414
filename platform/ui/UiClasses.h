#pragma once

namespace bg {
class Registry;
/// Registers the UI components (Canvas, UiRect, Text, Image, Button, Slider, InputField).
void RegisterUiClasses(Registry& registry);
} // namespace bg
