#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/Sequence.h"
#include "platform/input/Key.h"

#include <vector>

/// Plays the level's intro, held in the first child, for the level's fixed length; the skip
/// button appears after 5 seconds. Either way the objective panel follows.
class CutSceneManager : public bg::Behaviour {
public:
    /// The skip button's shortcuts once the intro has ended by itself and the button stays: the
    /// keys it shared with the objective, the engine and the door are theirs from then on.
    std::vector<bg::Key> skipKeysAfterIntro;

    /// Skip button: ends the intro at once and asks for an interstitial.
    void SkipFunction();

    static void Describe(bg::ClassBuilder<CutSceneManager>& c);

protected:
    void OnFirstActive() override;

private:
    bg::Sequence CutScenes();
    bg::Sequence Skip();
    void KeepSkipKeysOffTheDriving() const;
};
