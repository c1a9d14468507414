/*
 * Watches an animator by comparing its state name with the last one heard, once per late frame.
 * Replaying the current state therefore makes no sound, and of several switches within a frame
 * only the final state counts.
 */
#include "platform/anim/StateSounds.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace bg {

Animator* StateSounds::Listened() const {
    if (Animator* a = animator.Get())
        return a;
    return Owner().GetComponent<Animator>();
}

void StateSounds::OnFirstActive() {
    if (const Animator* a = Listened())
        m_heard = a->CurrentState();
}

void StateSounds::OnLateFrame() {
    const Animator* a = Listened();
    if (!a || a->CurrentState() == m_heard)
        return;
    m_heard = a->CurrentState();
    // Does not stop at the first match, so one state can start several sources.
    for (const StateSound& cue : sounds)
        if (AudioSource* sound = cue.sound.Get(); sound && cue.state == m_heard)
            sound->Play();
}

void StateSound::Describe(RecordBuilder<StateSound>& r) {
    r.Field("state", &StateSound::state).Field("sound", &StateSound::sound);
}

void StateSounds::Describe(ClassBuilder<StateSounds>& c) {
    c.Field("animator", &StateSounds::animator).Field("sounds", &StateSounds::sounds);
}

} // namespace bg
