#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"

namespace bg {
class MeshRenderer;
}

/// Scrolls the main texture of its object's renderer, at the end of each frame, on the renderer's
/// own copy of its material. The offset grows without wrapping, and keeps counting while the
/// renderer is off (it is then not applied).
class Animationtexture : public bg::Behaviour {
public:
    bg::Vector2 Animationspeed{-0.5f, 0}; ///< offset change per second of scaled time
    bg::Vector2 uvOffset{0, 0};

    static void Describe(bg::ClassBuilder<Animationtexture>& c);

protected:
    void OnLateFrame() override;

private:
    bg::ComponentCache<bg::MeshRenderer> m_renderer; ///< found once, not every frame
};
