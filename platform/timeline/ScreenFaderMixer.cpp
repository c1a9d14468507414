/*
 * Fades an image's colour by blending its clips with the colour captured on the first bound frame,
 * which destruction writes back.
 */
#include "platform/timeline/ScreenFaderMixer.h"

#include "platform/timeline/Blend.h"

namespace bg {

void ScreenFaderMixer::ProcessFrame(Image* image, Inputs inputs) {
    if (!image)
        return;
    if (!m_original)
        m_original = image->color;
    image->color = BlendWithOriginal(inputs, &ScreenFaderClip::color, *m_original);
}

void ScreenFaderMixer::OnDestroy(Image* image) {
    if (image && m_original)
        image->color = *m_original;
}

} // namespace bg
