#include "app/WarmUp.h"

#include "platform/render/ProceduralTextures.h"
#include "platform/render/Window.h"
#include "platform/ui/Textures.h"

#include <memory>
#include <vector>

namespace bg {

// The textures are found here, on the main thread, as the library is not shared between threads;
// the helper only paints them. The driver comes first: the window needs it soonest. Nothing here
// logs (the log is the main thread's): the fonts, which log a missing file, stay on it.
WarmUp::WarmUp() {
    RegisterProceduralTextures();
    m_thread = std::thread([textures = Textures::FindGenerated()] {
        Window::PreloadDriver();
        for (const std::shared_ptr<Texture>& texture : textures)
            texture->Pixels();
    });
}

WarmUp::~WarmUp() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace bg
