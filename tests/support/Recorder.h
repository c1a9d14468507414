#pragma once
// A behaviour that records every lifecycle hook it receives into a shared journal.

#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace bg::test {

class Recorder : public Behaviour {
public:
    /// "event:object" entries in the order the hooks ran.
    static inline std::vector<std::string> journal;
    /// Record per-frame hooks (frame, physics, late) too; off by default to keep journals short.
    bool recordFrames = false;

    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstActive() override { Note("first"); }
    void OnPhysicsStep() override {
        if (recordFrames)
            Note("physics");
    }
    void OnFrame() override {
        if (recordFrames)
            Note("frame");
    }
    void OnLateFrame() override {
        if (recordFrames)
            Note("late");
    }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnApplicationQuit() override { Note("quit"); }

    void Note(const std::string& event);
};

} // namespace bg::test
