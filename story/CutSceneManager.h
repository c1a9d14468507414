#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/core/Sequence.h"

/// Plays the level's intro, held in the first child, for the level's fixed length; the skip
/// button appears after 5 seconds. Either way the objective panel follows.
class CutSceneManager : public bg::Behaviour {
public:
    /// Skip button: ends the intro at once and asks for an interstitial.
    void SkipFunction();

    static void Describe(bg::ClassBuilder<CutSceneManager>& c) {
        c.Operation("SkipFunction", &CutSceneManager::SkipFunction);
    }

protected:
    void OnFirstActive() override;

private:
    bg::Sequence CutScenes();
    bg::Sequence Skip();
};
