#pragma once

namespace bg {

/// A subsystem the engine drives at fixed points of the frame (input, physics, renderer, audio,
/// scene changes, the preference store). Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Frame step 1: read window events and input.
    virtual void BeginFrame() {}
    /// Frame step 3, once per fixed step, after every OnPhysicsStep.
    virtual void FixedStep(float /*fixedDelta*/) {}
    /// Frame step 7.
    virtual void Render() {}
    /// Frame step 8, after pending destroys.
    virtual void EndFrame() {}
    /// The active scene was replaced: the old one's objects are gone, the new one's are live.
    virtual void OnSceneReplaced() {}
    /// The game went to the background (false) or came back to the foreground (true).
    virtual void OnAppState(bool /*foreground*/) {}
    /// The game is quitting, after every OnApplicationQuit.
    virtual void OnQuit() {}
};

} // namespace bg
