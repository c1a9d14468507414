#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/RegistryFwd.h"

#include <array>

namespace bg {

enum class LightType { Directional, Spot, Point };
template <> struct FieldCodec<LightType> : NamedEnum<FieldCodec<LightType>, LightType> {
    static constexpr std::array kValues{"Directional", "Spot", "Point"};
};

/// A light shining along its object's +Z. The first live directional light of the scene is its
/// sun; spot and point lights (headlights, lamps) light what lies within `range`, up to eight at
/// a time (the nearest to the camera).
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    /// Strength of the light bounced off surfaces; kept for scenes and cutscene tracks, the
    /// renderer does not light with bounces.
    float bounceIntensity = 1;
    float range = 20;
    float spotAngle = 50; ///< full cone, degrees

    static void Describe(ClassBuilder<Light>& c);
};

} // namespace bg
