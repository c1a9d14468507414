#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioGroup.h"
#include "platform/core/Component.h"
#include "platform/core/RegistryFwd.h"

#include <memory>
#include <optional>
#include <vector>

namespace bg {

class AudioSystem;

/// Plays audio clips on its object. Playing state comes from the clips' lengths, counted by the
/// engine's AudioSystem in unscaled frame time, so it is exact and the same with or without a
/// sound device. `volume`, `pitch` and `loop` may change while playing and apply from the end of
/// that frame (an engine sound sets `pitch` from the revs every frame).
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;        ///< 0..1
    float pitch = 1;         ///< playback rate, 0..3: 2 plays an octave up in half the time
    bool loop = false;       ///< the clip repeats until stopped
    bool playOnAwake = true; ///< plays `clip` when first enabled
    AudioGroup group = AudioGroup::Sound;

    /// Plays `clip` from its start, restarting it if it was playing; one-shots go on. Does nothing
    /// without a clip; logs a warning and does nothing while the source is disabled or inactive.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// True while the clip or a one-shot plays.
    bool IsPlaying() const { return m_main || !m_oneShots.empty(); }
    /// Plays `oneShot` once over whatever plays, at `volumeScale` times the source's volume;
    /// same rules as Play.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    static void Describe(ClassBuilder<AudioSource>& c);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AudioSystem;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        int channel = -1;    ///< mixer channel, -1 when not heard
        double position = 0; ///< seconds into the clip
    };

    /// Moves every voice on by `seconds` of frame time; ends the ones that reached their end.
    void Advance(AudioSystem& system, float seconds);
    /// Starts every voice on the device that has just opened, from where it has got to.
    void StartVoices(AudioSystem& system);
    /// The audio system when this source may start a sound now, else null (after a warning).
    AudioSystem* Playable(const char* operation) const;
    void Began(AudioSystem& system);
    void ShowPlaying() { m_isPlaying = IsPlaying(); }
    float Rate() const;
    /// What the mixer gets for a voice at `scale` times this source's volume.
    float Loudness(const AudioSystem& system, float scale) const;

    std::optional<Voice> m_main;
    std::vector<Voice> m_oneShots;
    bool m_isPlaying = false; ///< IsPlaying() as a field for dumps and the console
    bool m_awake = false;
};

} // namespace bg
