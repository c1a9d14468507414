#pragma once

#include <string>

namespace bg {

enum class ShaderDialect { Gl33, Es30 };
/// Lit comes in variants with a main texture and/or spot lights; the plain one is the cheapest.
/// UiText draws from a font's distance-field atlas, UiColor plain colour without a texture.
enum class ShaderProgram {
    Lit,
    LitTextured,
    LitSpotLights,
    LitTexturedSpotLights,
    Sky,
    Particles,
    Ui,
    UiText,
    UiColor,
    Stretch
};

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

/// The most spot and point lights a spot-lit program takes.
inline constexpr int kMaxSpotLights = 8;

/// The source of one program. The two dialects differ only in their first (#version) line;
/// variants add #define lines after it. Spot-lit programs take exactly `spotLights` lights
/// (1 to kMaxSpotLights); the others ignore it.
ShaderSource GetShaderSource(ShaderProgram program, ShaderDialect dialect, int spotLights = 1);

} // namespace bg
