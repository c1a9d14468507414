#pragma once

#include "platform/core/EngineSystem.h"

namespace bg {

/// Stores each frame's preference writes together at the end of the frame (after any scene
/// change), and at once when the game goes to the background or quits.
class PreferenceCommitSystem : public EngineSystem {
public:
    void EndFrame() override;
    void OnAppState(bool foreground) override;
    void OnQuit() override;
};

} // namespace bg
