#pragma once

#include "platform/core/EngineSystem.h"

#include <memory>

namespace bg {

/// Keeps Input's per-frame edges and, when windowed, translates SDL's keyboard, mouse, touch,
/// game-controller and accelerometer events into it.
class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    /// Feeds one SDL_Event (passed as a pointer so no SDL header leaks out). The window's event
    /// pump calls this for every event it takes.
    void Feed(const void* sdlEvent);
    /// Opens game controllers and the accelerometer; call once SDL's video/gamecontroller
    /// subsystems are up.
    void OpenDevices();

    void EndFrame() override;

private:
    struct Devices;
    std::unique_ptr<Devices> m_devices;
};

} // namespace bg
