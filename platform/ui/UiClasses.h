#pragma once

namespace bg {
class Registry;
/// Registers the UI components (Text, Image, Button, Slider, InputField).
void RegisterUiClasses(Registry& registry);
} // namespace bg
