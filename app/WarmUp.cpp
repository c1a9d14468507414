#include "app/WarmUp.h"

#include "platform/render/ProceduralTextures.h"
#include "platform/render/Window.h"
#include "platform/ui/Font.h"
#include "platform/ui/Textures.h"

#include <memory>
#include <vector>

namespace bg {

// The textures are found here, on the main thread, as the library is not shared between threads;
// the helper only paints them. The driver comes first: the window needs it soonest.
WarmUp::WarmUp() {
    RegisterProceduralTextures();
    m_thread = std::thread([textures = Textures::FindGenerated()] {
        Window::PreloadDriver();
        Font::Get(FontStyle::Regular);
        Font::Get(FontStyle::Bold);
        for (const std::shared_ptr<Texture>& texture : textures)
            texture->Pixels();
    });
}

WarmUp::~WarmUp() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace bg
