/*
 * Hands out a table of SDL_mixer functions already linked in, so nothing is loaded, Get returns a
 * valid table on each call and the error string stays untouched.
 */
#include "platform/audio/MixerLibrary.h"

namespace bg {

// The browser's build links SDL_mixer into the program.
const MixerLibrary* MixerLibrary::Get(std::string& /*error*/) {
    // Filled by position, so the order must match the struct's fields: Pause and Resume share a
    // signature and would compile if swapped.
    static const MixerLibrary library{&Mix_Init,           &Mix_Quit,
                                      &Mix_OpenAudio,      &Mix_CloseAudio,
                                      &Mix_QuerySpec,      &Mix_AllocateChannels,
                                      &Mix_LoadWAV_RW,     &Mix_FreeChunk,
                                      &Mix_RegisterEffect, &Mix_UnregisterAllEffects,
                                      &Mix_Volume,         &Mix_PlayChannelTimed,
                                      &Mix_HaltChannel,    &Mix_Pause,
                                      &Mix_Resume};
    return &library;
}

} // namespace bg
