#pragma once

#include <SDL_mixer.h>

#include <string>

namespace bg {

/// The SDL_mixer entry points the Mixer uses. On the desktop the library is loaded when the sound
/// device first opens rather than with the program: it brings some twenty libraries of its own
/// (its decoders'), whose loading and start-up code held up every start by about 10 ms.
struct MixerLibrary {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWavRw;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_RegisterEffect) RegisterEffect;
    decltype(&::Mix_UnregisterAllEffects) UnregisterAllEffects;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;

    /// The library, loaded on the first call; null, with `error` set, when it cannot be.
    static const MixerLibrary* Get(std::string& error);
};

} // namespace bg
