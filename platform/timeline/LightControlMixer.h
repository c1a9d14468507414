#pragma once

#include "platform/render/Light.h"
#include "platform/timeline/LightControlClip.h"
#include "platform/timeline/TrackMixer.h"

#include <optional>

namespace bg {

/// Blends the light's colour, intensity, bounce intensity and range with the values it had when the track
/// first played, and gives those back when the built timeline is destroyed.
class LightControlMixer : public TrackMixer<LightControlClip, Light> {
public:
    /// Each evaluated frame; an unbound track does nothing.
    void ProcessFrame(Light* light, Inputs inputs) override;
    /// Restores the light's own values, if it was ever driven and still exists.
    void OnDestroy(Light* light) override;

private:
    struct Values {
        Color color;
        float intensity;
        float bounceIntensity;
        float range;
    };
    std::optional<Values> m_original;
};

} // namespace bg
