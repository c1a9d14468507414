#pragma once
// Behaviours are the game's own classes. Their lifecycle, in the order the engine runs it:
//
// clang-format off
// | moment       | hook                           | rule                                                          |
// |--------------|--------------------------------|---------------------------------------------------------------|
// | created      | OnCreated                      | once, when its object is first active in the hierarchy (scene |
// |              |                                | load, copy, later activation), enabled or not                 |
// | enabled      | OnEnabled                      | each time "enabled and object active in hierarchy" becomes    |
// |              |                                | true                                                          |
// | first active | OnFirstActive                  | once, at the start of the first frame in which it is enabled  |
// |              |                                | and active                                                    |
// | physics step | OnPhysicsStep                  | each fixed step while enabled and active                      |
// | frame        | OnFrame                        | each frame while enabled and active                           |
// | end of frame | OnLateFrame                    | after every OnFrame and sequence resumption of the frame      |
// | trigger      | OnTriggerEnter / OnTriggerExit | a collider entered or left one of this object's triggers (or  |
// |              |                                | this object's collider entered another's trigger)             |
// | contact      | OnContact                      | a solid contact began                                         |
// | disabled     | OnDisabled                     | "enabled and active" becomes false, also before destruction   |
// | destroyed    | OnDestroyed                    | when removed (end of frame) or its scene unloads, if created  |
// | quit         | OnApplicationQuit              | once, when the game quits                                     |
// clang-format on
//
// At scene load every object is built and every field resolved first; then OnCreated and OnEnabled
// run per component in scene document order (depth first, components in listed order). Activation
// walks parents before children for created/enabled, children before parents for disabled.
// Deactivating the object (or an ancestor) or destroying the behaviour ends its sequences;
// disabling only the behaviour does not. Delayed calls end when the behaviour is destroyed.
// A MissingReference (or any other exception) escaping a hook, sequence step, delayed call or
// button handler (an SDK completion through WhileAlive counts as one of its owner's) is logged as
// one error line and ends only that handler.

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

#include <functional>
#include <string>
#include <string_view>

namespace bg {

class Collider;
struct Contact;

class Behaviour : public Component {
public:
    /// Starts a timed sequence owned by this behaviour: the body runs at once up to its first wait.
    SequenceHandle StartSequence(std::string name, Sequence sequence);
    void StopSequence(SequenceHandle handle);
    /// Stops every sequence of this behaviour started under `name`.
    void StopSequences(std::string_view name);
    void StopAllSequences();

    /// Calls `call` after `delaySeconds` of scaled time, unless cancelled by name first.
    void InvokeLater(std::string name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    virtual void OnFirstActive() {}
    virtual void OnPhysicsStep() { m_idleHooks |= kPhysicsStepHook; }
    virtual void OnFrame() { m_idleHooks |= kFrameHook; }
    virtual void OnLateFrame() { m_idleHooks |= kLateFrameHook; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnContact(const Contact& /*contact*/) {}
    virtual void OnApplicationQuit() {}

    bool HasStarted() const { return m_started; }

private:
    friend class Engine;
    friend class Lifecycle;
    // The per-step hooks a class leaves as they are mark themselves here on their first call, so
    // that the engine stops calling them: most behaviours use one of the three, many none.
    enum : unsigned char { kPhysicsStepHook = 1, kFrameHook = 2, kLateFrameHook = 4 };
    bool m_started = false;
    bool m_startQueued = false;
    unsigned char m_idleHooks = 0;
    int m_liveIndex = -1;
};

} // namespace bg
