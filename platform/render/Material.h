#pragma once

#include "platform/core/FieldType.h"
#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"
#include "platform/ui/Texture.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bg {

/// Lit: sun, ambient, spot lights and fog. Unlit: its colour as is (glows, signs). Sky: the
/// scene's sky dome: its colour at the zenith, "_HorizonColor" at the horizon and below (the fog
/// colour when unset), clouds from the main texture ("_CloudAmount") turned by "_Rotation" degrees,
/// brightness "_Exposure".
enum class ShaderKind { Lit, Unlit, Sky };
template <> struct FieldCodec<ShaderKind> : NamedEnum<FieldCodec<ShaderKind>, ShaderKind> {
    static constexpr std::array kValues{"Lit", "Unlit", "Sky"};
};

/// How a surface looks. Materials are shared assets: every renderer naming the same material
/// holds the same object, so a change shows everywhere (see MeshRenderer::InstanceMaterial for
/// a private copy). An alpha below 1 draws it blended, after the opaque geometry.
class Material {
public:
    /// A white lit material; share it through Materials::Add to make it findable by name.
    explicit Material(std::string name) : m_name(std::move(name)) {}

    /// The name scene data and the console use (instances end in " (Instance)").
    const std::string& Name() const { return m_name; }

    ShaderKind shader = ShaderKind::Lit;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture; ///< null: plain white
    Vector2 mainTextureOffset{0};
    Vector2 mainTextureScale{1};

    /// A named float ("_Rotation", "_Glossiness", ...), or `fallback` when unset.
    float GetFloat(std::string_view property, float fallback = 0) const;
    /// Sets or adds a named float.
    void SetFloat(std::string_view property, float value);
    /// True once the named float was set.
    bool HasFloat(std::string_view property) const;
    /// A named colour ("_HorizonColor", ...), or `fallback` when unset.
    Color GetColor(std::string_view property, Color fallback = {}) const;
    /// Sets or adds a named colour.
    void SetColor(std::string_view property, Color value);

    /// Drawn blended, after opaque geometry.
    bool IsTransparent() const { return color.a < 0.999f; }

    /// A copy under another name (used for per-renderer instances).
    std::shared_ptr<Material> Clone(std::string name) const;

private:
    std::string m_name;
    std::vector<std::pair<std::string, float>> m_floats;
    std::vector<std::pair<std::string, Color>> m_colors;
};

/// Materials in scene data are names resolved through FieldReadContext::Asset("material", name).
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static constexpr const char* kName = "material";
    static void Read(std::shared_ptr<Material>& f, const Json& v, FieldReadContext& ctx);
    static void Write(const std::shared_ptr<Material>& f, Json& out);
};

} // namespace bg
