/*
 * Ties each render component type to a name in the given registry; the names are spelled out as
 * strings, so renaming a C++ class does not change them.
 */
#include "platform/render/RenderClasses.h"

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace bg {

void RegisterRenderClasses(Registry& registry) {
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<Environment>("Environment");
    registry.Add<ParticleEffect>("ParticleEffect");
}

} // namespace bg
