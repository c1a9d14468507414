/*
 * Makes AudioSource known to the registry under its class name.
 */
#include "platform/audio/AudioClasses.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace bg {

void RegisterAudioClasses(Registry& registry) {
    registry.Add<AudioSource>("AudioSource");
}

} // namespace bg
