/*
 * Owns the optional mixer and the list of sources that have voices, and stands between the two.
 * Sources join the list through Track; EndFrame advances them, drops the idle or vanished ones and
 * only then considers opening a late device, so voices started on it already include this frame's
 * time.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace bg {

namespace {
constexpr int kFramesBeforeLateDevice = 3;
} // namespace

AudioSystem::AudioSystem(AudioOutput output) {
    if (output == AudioOutput::Device)
        m_mixer = Mixer::Open();
    else if (output == AudioOutput::DeviceLater)
        m_framesBeforeDevice = kFramesBeforeLateDevice;
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    return Engine::FindRunningSystem<AudioSystem>();
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    // The enum value is the index, so a further AudioGroup needs a further slot in m_groupVolumes.
    m_groupVolumes[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::EndFrame() {
    const float seconds = Time::UnscaledDeltaTime();
    // Advancing never starts sounds, so the list does not grow during the loop.
    for (const Ref<AudioSource>& ref : m_playing)
        if (AudioSource* source = ref.Get())
            source->Advance(*this, seconds);
    std::erase_if(m_playing, [](const Ref<AudioSource>& ref) { return !ref || !ref->IsPlaying(); });
    OpenDeviceWhenDue();
}

void AudioSystem::OpenDeviceWhenDue() {
    // Counts 3, 2, 1 and opens when it reaches 0, at the third EndFrame. A negative count means
    // nothing is due, and the short circuit keeps it from being decremented.
    if (m_framesBeforeDevice < 0 || --m_framesBeforeDevice > 0)
        return;
    // Set before the attempt, so a device that fails to open is not tried again.
    m_framesBeforeDevice = -1;
    m_mixer = Mixer::Open();
    if (!m_mixer)
        return;
    m_mixer->SetPaused(!m_foreground);
    for (const Ref<AudioSource>& ref : m_playing)
        if (AudioSource* source = ref.Get())
            source->StartVoices(*this);
}

void AudioSystem::OnAppState(bool foreground) {
    m_foreground = foreground;
    if (m_mixer)
        m_mixer->SetPaused(!foreground);
}

void AudioSystem::OnSceneReplaced() {
    if (m_mixer)
        m_mixer->FreeIdleChunks(AudioClip::HeldFiles());
}

std::size_t AudioSystem::DecodedBytes() const {
    return m_mixer ? m_mixer->DecodedBytes() : 0;
}

int AudioSystem::StartVoice(const AudioClip& clip, float volume, float pitch, bool loop, double fromSeconds) {
    // Sources store -1 like any other channel number; Update and Halt ignore it, so callers need
    // not ask whether there is a device.
    return m_mixer ? m_mixer->Start(clip, volume, pitch, loop, fromSeconds) : -1;
}

void AudioSystem::UpdateVoice(int channel, float volume, float pitch, bool loop) {
    if (m_mixer)
        m_mixer->Update(channel, volume, pitch, loop);
}

void AudioSystem::StopVoice(int channel) {
    if (m_mixer)
        m_mixer->Halt(channel);
}

void AudioSystem::Track(AudioSource& source) {
    // A source may be listed only once, however many one-shots it starts: a second entry would
    // advance it twice a frame and end its sounds in half the time.
    if (std::find(m_playing.begin(), m_playing.end(), Ref<AudioSource>(source)) == m_playing.end())
        m_playing.emplace_back(source);
}

} // namespace bg
