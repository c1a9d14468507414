#include "platform/audio/Mixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>

namespace bg {

namespace {
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kChannels = 32;
// The game's clips are mono and no source pans: the mixer keeps each clip it plays decoded in the
// device's format, which at one channel takes half the memory of two (the system plays it on
// every speaker). A device that takes only stereo still gets stereo.
constexpr int kDeviceChannels = 1;

/// A failed Open left SDL's audio subsystem up; the next Open uses it as it is.
bool s_audioLeftUp = false;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

// Written by the main thread only while the channel is idle, except the atomics; `phase` belongs
// to the audio thread while the channel plays.
struct Mixer::Channel {
    const Mix_Chunk* chunk = nullptr;
    int deviceChannels = 2;
    double phase = 0;
    std::atomic<float> pitch{1};
    std::atomic<bool> loop{false};
    bool busy = false;
};

namespace {

// Replaces the channel's output with its chunk read at `pitch` frames per output frame, linearly
// interpolated. The device format is signed 16-bit (fixed when the device opens).
void Resample(int /*channel*/, void* stream, int length, void* data) {
    auto& c = *static_cast<Mixer::Channel*>(data);
    auto* out = static_cast<Sint16*>(stream);
    const auto* in = reinterpret_cast<const Sint16*>(c.chunk->abuf);
    const std::size_t width = static_cast<std::size_t>(c.deviceChannels);
    const std::size_t frames = static_cast<std::size_t>(length) / (sizeof(Sint16) * width);
    const std::size_t sourceFrames = c.chunk->alen / (sizeof(Sint16) * width);
    const double step = c.pitch.load(std::memory_order_relaxed);
    const bool loop = c.loop.load(std::memory_order_relaxed);
    for (std::size_t f = 0; f < frames; ++f) {
        if (c.phase >= static_cast<double>(sourceFrames)) {
            if (!loop || sourceFrames == 0) {
                std::fill(out + f * width, out + frames * width, Sint16{0});
                return;
            }
            c.phase = std::fmod(c.phase, static_cast<double>(sourceFrames));
        }
        const auto i0 = static_cast<std::size_t>(c.phase);
        const std::size_t i1 = i0 + 1 < sourceFrames ? i0 + 1 : (loop ? 0 : i0);
        const double t = c.phase - static_cast<double>(i0);
        for (std::size_t k = 0; k < width; ++k)
            out[f * width + k] =
                static_cast<Sint16>(std::lround(in[i0 * width + k] * (1 - t) + in[i1 * width + k] * t));
        c.phase += step;
    }
}

} // namespace

std::unique_ptr<Mixer> Mixer::Open() {
    std::string error;
    const MixerLibrary* mix = MixerLibrary::Get(error);
    if (!mix) {
        Log::Warning("audio: no sound mixer library ({}); sounds are counted but not heard", error);
        return nullptr;
    }
    if (!std::exchange(s_audioLeftUp, false) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: no sound device ({}); sounds are counted but not heard", SDL_GetError());
        return nullptr;
    }
    if (mix->OpenAudio(kFrequency, AUDIO_S16SYS, kDeviceChannels, kBufferFrames) != 0) {
        Log::Warning("audio: the sound device did not open ({}); sounds are counted but not heard",
                     Mix_GetError());
        // Quitting SDL's audio now would wait for its device watch (a thread that wakes every
        // 0.1 s) and hold up the start by as much: it stays up, for the process or the next Open.
        s_audioLeftUp = true;
        return nullptr;
    }
    if ((mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning("audio: no Ogg Vorbis decoder ({}); .ogg clips stay silent", Mix_GetError());
    int deviceChannels = kDeviceChannels, frequency = kFrequency;
    mix->QuerySpec(&frequency, nullptr, &deviceChannels);
    mix->AllocateChannels(kChannels);
    return std::unique_ptr<Mixer>(new Mixer(*mix, deviceChannels, frequency));
}

Mixer::Mixer(const MixerLibrary& mix, int deviceChannels, int frequency)
    : m_mix(mix), m_deviceChannels(deviceChannels), m_frequency(frequency) {
    for (int i = 0; i < kChannels; ++i)
        m_channels.push_back(std::make_unique<Channel>());
}

Mixer::~Mixer() {
    m_mix.HaltChannel(-1);
    for (auto& [file, chunk] : m_chunks)
        m_mix.FreeChunk(chunk);
    m_mix.CloseAudio();
    m_mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* Mixer::ChunkFor(const AudioClip& clip) {
    const std::string file = clip.File().string();
    if (auto it = m_chunks.find(file); it != m_chunks.end())
        return it->second;
    Mix_Chunk* chunk = m_mix.LoadWavRw(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!chunk)
        Log::Warning("audio: could not decode '{}' ({}); it stays silent", file, Mix_GetError());
    m_chunks.emplace(file, chunk);
    return chunk;
}

int Mixer::Start(const AudioClip& clip, float volume, float pitch, bool loop, double fromSeconds) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk)
        return -1;
    const auto free =
        std::find_if(m_channels.begin(), m_channels.end(), [](const auto& c) { return !c->busy; });
    if (free == m_channels.end()) {
        if (!std::exchange(m_warnedBusy, true))
            Log::Warning("audio: all {} channels are playing; further sounds stay silent", kChannels);
        return -1;
    }
    const int index = static_cast<int>(free - m_channels.begin());
    Channel& c = **free;
    c.chunk = chunk;
    c.deviceChannels = m_deviceChannels;
    c.phase = fromSeconds * m_frequency;
    c.pitch = pitch;
    c.loop = loop;
    // The effect goes on while the channel is idle, so the first buffer is already resampled; the
    // mixer keeps it until the channel is halted.
    m_mix.RegisterEffect(index, &Resample, nullptr, &c);
    m_mix.Volume(index, MixVolume(volume));
    if (m_mix.PlayChannelTimed(index, chunk, -1, -1) < 0) {
        m_mix.UnregisterAllEffects(index);
        return -1;
    }
    c.busy = true;
    return index;
}

void Mixer::Update(int channel, float volume, float pitch, bool loop) {
    if (channel < 0)
        return;
    Channel& c = *m_channels[static_cast<std::size_t>(channel)];
    c.pitch.store(pitch, std::memory_order_relaxed);
    c.loop.store(loop, std::memory_order_relaxed);
    m_mix.Volume(channel, MixVolume(volume));
}

void Mixer::Halt(int channel) {
    if (channel < 0)
        return;
    m_mix.HaltChannel(channel);
    Channel& c = *m_channels[static_cast<std::size_t>(channel)];
    c.busy = false;
    c.chunk = nullptr;
}

void Mixer::FreeIdleChunks(const std::vector<std::filesystem::path>& keep) {
    std::erase_if(m_chunks, [&](const auto& entry) {
        // Named apart: clang before 16 cannot capture a structured binding in the lambdas below.
        const auto& file = entry.first;
        const auto& chunk = entry.second;
        const bool playing = std::any_of(m_channels.begin(), m_channels.end(),
                                         [&](const auto& c) { return c->busy && c->chunk == chunk; });
        const bool kept =
            std::any_of(keep.begin(), keep.end(), [&](const auto& k) { return k.string() == file; });
        if (!chunk || playing || kept)
            return false;
        m_mix.FreeChunk(chunk);
        return true;
    });
}

std::size_t Mixer::DecodedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [file, chunk] : m_chunks)
        bytes += chunk ? chunk->alen : 0;
    return bytes;
}

void Mixer::SetPaused(bool paused) {
    if (paused)
        m_mix.Pause(-1);
    else
        m_mix.Resume(-1);
}

} // namespace bg
