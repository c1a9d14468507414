#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

#include <string>
#include <vector>

namespace bg {

class Animator;

/// A sound for an animator state.
struct StateSound {
    std::string state;
    Ref<AudioSource> sound;

    static void Describe(RecordBuilder<StateSound>& r);
};

/// Plays a state's sound as its animator switches to that state, whoever plays it (the door's
/// hiss as it opens and as it closes). The state the animator had when this became active is
/// taken as heard.
class StateSounds : public Behaviour {
public:
    /// The animator listened to; when empty, the one on this object.
    Ref<Animator> animator;
    std::vector<StateSound> sounds;

    static void Describe(ClassBuilder<StateSounds>& c);

protected:
    void OnFirstActive() override;
    // After the frame's behaviours, so a state played anywhere in the frame is heard in it.
    void OnLateFrame() override;

private:
    Animator* Listened() const;
    std::string m_heard;
};

} // namespace bg
