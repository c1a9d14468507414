/*
 * Counts the position of one main clip and of overlapping one-shots, and passes each change on to
 * the mixer through AudioSystem. Play and PlayOneShot create a voice, then Began puts the source
 * on the system's list; from then on the system calls Advance at the end of each frame until no
 * voice is left. A voice exists even when its channel is -1, so the counted position, not the
 * device, decides when a sound ends.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bg {
namespace {
// Seconds of slack at a clip's end, as summed float steps can fall just short: a hundred frames of
// 0.01f add up to about 0.99999998, and a 1 s clip would otherwise last one frame more.
constexpr double kEndTolerance = 1e-6;
constexpr float kMaxPitch = 3;
bool s_warnedNoSystem = false;
} // namespace

// The same clamped rate feeds both the count and the mixer, which keeps them in step. A negative
// pitch becomes 0, which holds a voice where it is, and a pitch of 5 becomes 3.
float AudioSource::Rate() const {
    return std::clamp(pitch, 0.0f, kMaxPitch);
}

// With volume 0.8, scale 0.5 and group volume 0.5 the mixer gets 0.2. The product is not limited
// here; the mixer clamps it to 0..1.
float AudioSource::Loudness(const AudioSystem& system, float scale) const {
    return volume * scale * system.GroupVolume(group);
}

AudioSystem* AudioSource::Playable(const char* operation) const {
    if (!IsLive()) {
        Log::Warning("AudioSource on '{}': {} does nothing while the source is disabled or inactive",
                     Owner().Path(), operation);
        return nullptr;
    }
    AudioSystem* system = AudioSystem::Current();
    // The flag is shared by all sources and is set only when the system is absent, so this warning
    // comes once per process.
    if (!system && !std::exchange(s_warnedNoSystem, true))
        Log::Warning("AudioSource: the engine has no AudioSystem; sounds are neither heard nor counted");
    return system;
}

// Call this after the new voice is stored, since ShowPlaying derives the field from the voices.
void AudioSource::Began(AudioSystem& system) {
    ShowPlaying();
    system.Track(*this);
}

void AudioSource::Play() {
    if (!clip)
        return;
    AudioSystem* system = Playable("Play");
    if (!system)
        return;
    // The old channel has to be halted while its number is still known; channels loop in the mixer
    // until halted. This also frees a channel for the restart when all are busy.
    if (m_main)
        system->StopVoice(m_main->channel);
    m_main = Voice{clip, 1, system->StartVoice(*clip, Loudness(*system, 1), Rate(), loop)};
    Began(*system);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot)
        return;
    AudioSystem* system = Playable("PlayOneShot");
    if (!system)
        return;
    const int channel = system->StartVoice(*oneShot, Loudness(*system, volumeScale), Rate(), false);
    m_oneShots.push_back(Voice{std::move(oneShot), volumeScale, channel});
    Began(*system);
}

void AudioSource::Stop() {
    // With no running system there is no channel to halt, but the voices are still dropped below.
    // The source stays on the system's list until its next EndFrame finds it idle.
    if (AudioSystem* system = AudioSystem::Current()) {
        if (m_main)
            system->StopVoice(m_main->channel);
        for (const Voice& v : m_oneShots)
            system->StopVoice(v.channel);
    }
    m_main.reset();
    m_oneShots.clear();
    ShowPlaying();
}

void AudioSource::Advance(AudioSystem& system, float seconds) {
    const float rate = Rate();
    const double step = static_cast<double>(seconds) * rate;
    // True when the voice reached its end (and was stopped); otherwise the mixer gets the
    // current volume, pitch and looping.
    auto ended = [&](Voice& v, bool looping) {
        v.position += step;
        const double length = v.clip->Length();
        // A 2 s loop that reaches 2.02 goes on from 0.02, so no time is lost at the seam. A
        // looping clip of length 0 takes the other branch and ends, as fmod by 0 gives no number.
        if (looping && length > 0) {
            v.position = std::fmod(v.position, length);
        } else if (v.position + kEndTolerance >= length) {
            system.StopVoice(v.channel);
            return true;
        }
        system.UpdateVoice(v.channel, Loudness(system, v.volumeScale), rate, looping);
        return false;
    };
    if (m_main && ended(*m_main, loop))
        m_main.reset();
    // The predicate also moves the voice on, which works because erase_if applies it exactly once
    // to each element.
    std::erase_if(m_oneShots, [&](Voice& v) { return ended(v, false); });
    ShowPlaying();
}

// Overwrites the channel numbers without halting the old ones, so it may only run when the voices
// have no channels yet, as when the device opens late.
void AudioSource::StartVoices(AudioSystem& system) {
    if (m_main)
        m_main->channel =
            system.StartVoice(*m_main->clip, Loudness(system, 1), Rate(), loop, m_main->position);
    for (Voice& v : m_oneShots)
        v.channel = system.StartVoice(*v.clip, Loudness(system, v.volumeScale), Rate(), false, v.position);
}

void AudioSource::OnCreated() {
    // A copy or scene data may carry the field; only real voices count.
    ShowPlaying();
}

// Only the first enabling can start the clip. Disabling stops all voices, and enabling again
// leaves the source silent until Play is called.
void AudioSource::OnEnabled() {
    if (std::exchange(m_awake, true))
        return;
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("group", &AudioSource::group)
        // Shown to dumps and the console; the source sets it, data does not.
        .Field("isPlaying", &AudioSource::m_isPlaying)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

} // namespace bg
