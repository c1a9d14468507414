/*
 * Keeps a material's named floats and colours in lists searched in order, and converts material
 * references to and from JSON names. The setters overwrite an existing name before adding one, so
 * each name occurs once and the first match the getters find is the right one.
 */
#include "platform/render/Material.h"

#include "platform/core/detail/FieldJson.h"

#include <algorithm>

namespace bg {

float Material::GetFloat(std::string_view property, float fallback) const {
    for (const auto& [name, value] : m_floats)
        if (name == property)
            return value;
    return fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [name, v] : m_floats)
        if (name == property) {
            v = value;
            return;
        }
    m_floats.emplace_back(std::string(property), value);
}

bool Material::HasFloat(std::string_view property) const {
    return std::any_of(m_floats.begin(), m_floats.end(), [&](const auto& p) { return p.first == property; });
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    for (const auto& [name, value] : m_colors)
        if (name == property)
            return value;
    return fallback;
}

void Material::SetColor(std::string_view property, Color value) {
    for (auto& [name, v] : m_colors)
        if (name == property) {
            v = value;
            return;
        }
    m_colors.emplace_back(std::string(property), value);
}

std::shared_ptr<Material> Material::Clone(std::string name) const {
    // Named values are copied, but mainTexture is a shared pointer, so both materials show the
    // same Texture object.
    auto copy = std::make_shared<Material>(*this);
    copy->m_name = std::move(name);
    return copy;
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& f, const Json& v,
                                                 FieldReadContext& ctx) {
    if (v.is_null()) {
        f.reset();
        return;
    }
    if (!v.is_string())
        throw FieldError("a material name, got " + JsonKind(v));
    // The cast is unchecked: for the kind "material" a context must return a Material or null, or
    // throw.
    f = std::static_pointer_cast<Material>(ctx.Asset("material", v.get<std::string>()));
}

void FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& f, Json& out) {
    // No material is written as null, which Read turns back into an empty pointer.
    out = f ? Json(f->Name()) : Json(nullptr);
}

} // namespace bg
