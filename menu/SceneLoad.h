#pragma once

#include "platform/core/Behaviour.h"

/// The start-up scene's hand-over: as soon as it runs, the main menu (build index 1) loads.
class SceneLoad : public bg::Behaviour {
protected:
    void OnFirstActive() override;
};
