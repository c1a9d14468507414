#pragma once

#include "platform/audio/AudioGroup.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace bg {

class AudioClip;
class AudioSource;
class Mixer;

enum class AudioOutput {
    Silent, ///< playing time is counted, nothing is heard (headless runs, tests)
    Device, ///< the sound device plays as well, when one opens
    /// As Device, with the device opened at the end of the third frame: the first frames wait
    /// neither for it nor for decoding their sounds, and sounds started before it opened are
    /// heard from where they have got to.
    DeviceLater,
};

/// Keeps the playing state of every AudioSource from its clips' lengths, frame by frame, and
/// drives the sound device when there is one. Playing time is the frames' unscaled time: sounds
/// go on while the time scale is 0, as the device's own mixing does, so a paused game keeps its
/// music and a clip ends on the device and in the game together. Sources started during a frame
/// count that frame: a 0.5 s clip started in frame N plays in frames N..N+29 at 60 frames a second.
class AudioSystem : public EngineSystem {
public:
    /// With Device, opens the sound device; when none opens, logs one warning line and stays
    /// silent. Add it to the engine before scenes load.
    explicit AudioSystem(AudioOutput output);
    ~AudioSystem() override;

    /// The running engine's audio system, or null when there is no engine or it has none.
    static AudioSystem* Current();

    /// True when sounds are heard, not only counted.
    bool HasDevice() const { return m_mixer != nullptr; }
    /// Scales the volume of every source in `group` (0..1), e.g. the player's music setting;
    /// playing sources follow from the end of the frame.
    void SetGroupVolume(AudioGroup group, float volume);
    float GroupVolume(AudioGroup group) const { return m_groupVolumes[static_cast<int>(group)]; }

    /// Frame step 8: advances every playing source by the frame's unscaled length.
    void EndFrame() override;
    /// Pauses the device while the game is in the background.
    void OnAppState(bool foreground) override;
    /// Frees the decoded sound of the clips the new scene neither holds nor plays.
    void OnSceneReplaced() override;
    /// Bytes of decoded sound the device keeps; 0 without one.
    std::size_t DecodedBytes() const;

private:
    friend class AudioSource;
    int StartVoice(const AudioClip& clip, float volume, float pitch, bool loop, double fromSeconds = 0);
    void UpdateVoice(int channel, float volume, float pitch, bool loop);
    void StopVoice(int channel);
    void Track(AudioSource& source);
    /// Opens the device once its frames have come; the playing sources start their voices on it.
    void OpenDeviceWhenDue();

    std::unique_ptr<Mixer> m_mixer;
    int m_framesBeforeDevice = -1; ///< DeviceLater: frames to end before it opens; -1 when done
    bool m_foreground = true;
    std::vector<Ref<AudioSource>> m_playing;
    std::array<float, 2> m_groupVolumes{1, 1};
};

} // namespace bg
