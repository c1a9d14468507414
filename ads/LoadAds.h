#pragma once

#include "platform/core/Behaviour.h"

/// Ties a panel's visibility to ads: shown, it runs the loading interstitial and banner 2;
/// hidden, it hides banner 2.
class LoadAds : public bg::Behaviour {
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
