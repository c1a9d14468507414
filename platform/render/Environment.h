#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"
#include "platform/render/Material.h"

#include <memory>

namespace bg {

/// A scene's sky, ambient light and fog; the first live one on an active object (active scene
/// first, then the objects kept across loads) applies. Ambient light blends from `ambientGround`
/// on downward faces to `ambientSky` on upward ones.
class Environment : public Component {
public:
    std::shared_ptr<Material> skyMaterial; ///< a Sky material; null: the fog colour
    Color ambientSky{0.60f, 0.68f, 0.78f, 1};
    Color ambientGround{0.38f, 0.35f, 0.32f, 1};
    bool fog = true;
    Color fogColor{0.80f, 0.86f, 0.90f, 1};
    float fogStart = 80;
    float fogEnd = 400;

    /// The environment that applies now, the one the renderer draws with; null when there is no
    /// running engine or no live environment on an active object.
    static Environment* Active();

    static void Describe(ClassBuilder<Environment>& c);
};

} // namespace bg
