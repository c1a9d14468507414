#include "platform/render/Window.h"

namespace bg {

// SDL's text input brings up the system's keyboard on the devices that have one.
void Window::ShowScreenKeyboard(bool) {}

} // namespace bg
