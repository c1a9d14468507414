/*
 * Drives four values of a light from its weighted clips. The first frame with a bound light
 * captures the light's values, each frame blends the clips with that capture, and destruction
 * writes it back.
 */
#include "platform/timeline/LightControlMixer.h"

#include "platform/timeline/Blend.h"

namespace bg {

void LightControlMixer::ProcessFrame(Light* light, Inputs inputs) {
    if (!light)
        return;
    // Captured once only: a later capture would read values that are already blended, and the
    // blend would feed on itself.
    if (!m_original)
        m_original = Values{light->color, light->intensity, light->bounceIntensity, light->range};
    light->color = BlendWithOriginal(inputs, &LightControlClip::color, m_original->color);
    light->intensity = BlendWithOriginal(inputs, &LightControlClip::intensity, m_original->intensity);
    light->bounceIntensity =
        BlendWithOriginal(inputs, &LightControlClip::bounceIntensity, m_original->bounceIntensity);
    light->range = BlendWithOriginal(inputs, &LightControlClip::range, m_original->range);
}

void LightControlMixer::OnDestroy(Light* light) {
    if (!light || !m_original)
        return;
    light->color = m_original->color;
    light->intensity = m_original->intensity;
    light->bounceIntensity = m_original->bounceIntensity;
    light->range = m_original->range;
}

} // namespace bg
