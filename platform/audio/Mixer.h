#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace bg {

class AudioClip;
struct MixerLibrary;

/// The sound device through SDL_mixer. Every channel plays its chunk through a resampling effect,
/// which gives the pitch SDL_mixer lacks and lets a pitch change while a loop plays. Channels loop
/// in the mixer and are halted by the caller, who keeps the time (AudioSystem).
class Mixer {
public:
    /// Opens the default sound device; null, with a warning line, when none opens.
    static std::unique_ptr<Mixer> Open();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Starts `clip` `fromSeconds` into it on a free channel; -1 (and silence) when the clip cannot
    /// be decoded or every channel is busy. `volume` is 0..1, `pitch` a playback-rate factor.
    int Start(const AudioClip& clip, float volume, float pitch, bool loop, double fromSeconds = 0);
    /// Changes a started channel; a channel of -1 is ignored.
    void Update(int channel, float volume, float pitch, bool loop);
    /// Stops a started channel and frees it; a channel of -1 is ignored.
    void Halt(int channel);
    /// Pauses or resumes every channel (the game went to the background or came back).
    void SetPaused(bool paused);
    /// Frees the decoded clips no channel plays, except those of `keep` (files).
    void FreeIdleChunks(const std::vector<std::filesystem::path>& keep);
    /// Bytes of decoded sound kept for the clips played so far.
    std::size_t DecodedBytes() const;

    struct Channel;

private:
    Mixer(const MixerLibrary& mix, int deviceChannels, int frequency);
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    const MixerLibrary& m_mix;
    int m_deviceChannels;
    int m_frequency; ///< device frames a second
    std::vector<std::unique_ptr<Channel>> m_channels;
    std::map<std::string, Mix_Chunk*> m_chunks; // by file; null for a file that would not decode
    bool m_warnedBusy = false;
};

} // namespace bg
