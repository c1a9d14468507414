#pragma once

namespace bg {
class Registry;
/// Registers the audio components (AudioSource).
void RegisterAudioClasses(Registry& registry);
} // namespace bg
