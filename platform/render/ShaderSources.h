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
    UiColor
};

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

/// The source of one program. The two dialects differ only in their first (#version) line;
/// variants add #define lines after it.
ShaderSource GetShaderSource(ShaderProgram program, ShaderDialect dialect);

} // namespace bg
