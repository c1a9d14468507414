/*
 * Loads SDL_mixer at run time and fills a table with pointers to its functions. Get runs Load once
 * and keeps the outcome, table or error text, for the rest of the process; a table is handed out
 * only when every name was found.
 */
#include "platform/audio/MixerLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace bg {
namespace {

// Entry is deduced from the table's field. dlsym knows nothing of signatures, so each field's
// declared type must match the library's function.
template <typename Entry> bool Bind(void* library, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(dlsym(library, name));
    return entry != nullptr;
}

std::optional<MixerLibrary> Load(std::string& error) {
    // Kept loaded for the process's life: the sound device's thread runs its code.
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = dlerror();
        return std::nullopt;
    }
    MixerLibrary m{};
    if (Bind(library, "Mix_Init", m.Init) && Bind(library, "Mix_Quit", m.Quit) &&
        Bind(library, "Mix_OpenAudio", m.OpenAudio) && Bind(library, "Mix_CloseAudio", m.CloseAudio) &&
        Bind(library, "Mix_QuerySpec", m.QuerySpec) &&
        Bind(library, "Mix_AllocateChannels", m.AllocateChannels) &&
        Bind(library, "Mix_LoadWAV_RW", m.LoadWavRw) && Bind(library, "Mix_FreeChunk", m.FreeChunk) &&
        Bind(library, "Mix_RegisterEffect", m.RegisterEffect) &&
        Bind(library, "Mix_UnregisterAllEffects", m.UnregisterAllEffects) &&
        Bind(library, "Mix_Volume", m.Volume) && Bind(library, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
        Bind(library, "Mix_HaltChannel", m.HaltChannel) && Bind(library, "Mix_Pause", m.Pause) &&
        Bind(library, "Mix_Resume", m.Resume))
        return m;
    // The chain stops at the first name that is absent, so dlerror still describes that one.
    error = dlerror();
    return std::nullopt;
}

} // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
    // Must be declared before `library`, whose initialiser writes to it. Later calls do not try
    // again; they repeat the stored error, and on success `error` is left untouched.
    static std::string loadError;
    static const std::optional<MixerLibrary> library = Load(loadError);
    if (!library)
        error = loadError;
    // Points into the static, so callers may keep it, as Mixer does.
    return library ? &*library : nullptr;
}

} // namespace bg
