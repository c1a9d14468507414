#include "platform/render/Window.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bg {

const char* Window::RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    return "OpenGL 3.3";
}

// Mesa builds every GPU's driver into one library (the software one's name links to it), which
// also brings the LLVM compiler: loading and relocating them is most of opening the first window.
// With NVIDIA's own driver Mesa is not used, so nothing is loaded.
void Window::PreloadDriver() {
    std::error_code ec;
    if (std::filesystem::exists("/proc/driver/nvidia", ec))
        return;
    std::string directory = BUSGAME_DRI_DIR;
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path)
        directory = std::string(path).substr(0, std::string(path).find(':'));
    const std::string driver = directory + "/swrast_dri.so";
    if (directory.empty() || !std::filesystem::exists(driver, ec))
        return;
    // Kept loaded for the process's life, as Mesa keeps it once the window opens.
    dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace bg
