#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/RegistryFwd.h"

#include <array>

namespace bg {

/// Skybox: clear to the scene's sky; SolidColor: to backgroundColor; DepthOnly: keep the colour
/// of cameras drawn before (overlays); Nothing: clear nothing.
enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };
template <> struct FieldCodec<CameraClear> : NamedEnum<FieldCodec<CameraClear>, CameraClear> {
    static constexpr std::array kValues{"Skybox", "SolidColor", "DepthOnly", "Nothing"};
};

/// A view into the scenes. Live cameras draw in ascending depth (ties: scene and document order),
/// each into its viewport rect (x, y, width, height as fractions of the screen, from the bottom
/// left). The camera looks along its object's +Z with +Y up.
class Camera : public Component {
public:
    float depth = 0;
    float fieldOfView = 60; ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Vector4 viewportRect{0, 0, 1, 1};

    /// World to view space (left-handed, looking along +Z).
    Matrix4 ViewMatrix() const;
    /// Perspective projection for a viewport of `aspect` (width / height).
    Matrix4 ProjectionMatrix(float aspect) const;
    /// A world point in viewport coordinates (0..1 from the bottom left) with its distance in
    /// front of the camera in z (negative: behind it).
    Vector3 WorldToViewportPoint(const Vector3& world, float aspect) const;

    static void Describe(ClassBuilder<Camera>& c);
};

} // namespace bg
