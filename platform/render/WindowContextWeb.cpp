#include "platform/render/Window.h"

#include <SDL.h>

namespace bg {

// SDL maps an ES 3.0 context onto the canvas's WebGL2 context.
const char* Window::RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    return "WebGL2 (OpenGL ES 3.0)";
}

// The browser's GL needs no library loaded.
void Window::PreloadDriver() {}

} // namespace bg
