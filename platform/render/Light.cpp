/*
 * Registers the light's settings under text names, so code that has just a name can reach the
 * matching member.
 */
#include "platform/render/Light.h"

#include "platform/core/Registry.h"

namespace bg {

void Light::Describe(ClassBuilder<Light>& c) {
    c.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("bounceIntensity", &Light::bounceIntensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

} // namespace bg
