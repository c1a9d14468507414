#pragma once

namespace bg {
class Registry;
/// Registers the render components (MeshRenderer, Camera, Light, Environment, ParticleEffect).
void RegisterRenderClasses(Registry& registry);
} // namespace bg
