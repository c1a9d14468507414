#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

/// The loading panel between the menu and the level: a second after it shows, it starts loading
/// `SceneName` in the background and fills the bar over `loadingTime` seconds of game time, then
/// lets the loaded scene in. How far the loader really is does not matter to it.
class LoadingScreenManager : public bg::Behaviour {
public:
    bg::Ref<bg::Slider> progressBar;
    bg::Ref<bg::Text> progressText;
    float loadingTime = 3; ///< seconds; the shortest time the bar takes
    std::string SceneName;

    static void Describe(bg::ClassBuilder<LoadingScreenManager>& c);

protected:
    void OnFirstActive() override;

private:
    bg::Sequence WaitBeforeLoading();
    bg::Sequence LoadScene();
};
