/*
 * Holds the process-wide table of materials by name and fills it from JSON. Find and Add first run
 * EnsureLoaded, which registers the procedural textures and loads materials.json from the asset
 * directory if that file exists. LoadFile hands each entry to ReadMaterial, which resolves texture
 * names through TextureContext. A FieldError raised on the way travels up to LoadFile, which turns
 * it into a false result with a message.
 */
#include "platform/render/Materials.h"

#include "platform/core/Log.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/ui/Textures.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace bg {
namespace {

struct Library {
    std::string assetDir = BUSGAME_ASSET_DIR;
    bool loaded = false;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
};

// Built on the first call, so other static objects may use it during start-up.
Library& Lib() {
    static Library lib;
    return lib;
}

// Reads the textures a material file names from the texture library.
class TextureContext final : public FieldReadContext {
public:
    void DeferRef(const Json&, std::function<bool(SceneObject&, const std::string&)>,
                  std::string expected) override {
        throw FieldError(expected + ": materials cannot hold references");
    }
    std::shared_ptr<void> Asset(std::string_view kind, const std::string& name) override {
        if (kind != "texture")
            throw FieldError("a texture, got a " + std::string(kind));
        if (auto t = Textures::Find(name))
            return t;
        throw FieldError("the name of a known texture, got '" + name + "'");
    }
};

// Keys left out keep the Material defaults, and an unknown key is an error. "floats" or "colors"
// with a value that is not an object falls through to that same error.
std::shared_ptr<Material> ReadMaterial(const std::string& name, const Json& description) {
    if (!description.is_object())
        throw FieldError("an object describing the material, got " + JsonKind(description));
    auto m = std::make_shared<Material>(name);
    TextureContext ctx;
    for (const auto& [key, value] : description.items()) {
        try {
            if (key == "shader")
                FieldCodec<ShaderKind>::Read(m->shader, value, ctx);
            else if (key == "color")
                FieldCodec<Color>::Read(m->color, value, ctx);
            else if (key == "texture")
                FieldCodec<std::shared_ptr<Texture>>::Read(m->mainTexture, value, ctx);
            else if (key == "offset")
                FieldCodec<Vector2>::Read(m->mainTextureOffset, value, ctx);
            else if (key == "scale")
                FieldCodec<Vector2>::Read(m->mainTextureScale, value, ctx);
            else if (key == "floats" && value.is_object())
                for (const auto& [prop, v] : value.items()) {
                    float f = 0;
                    FieldCodec<float>::Read(f, v, ctx);
                    m->SetFloat(prop, f);
                }
            else if (key == "colors" && value.is_object())
                for (const auto& [prop, v] : value.items()) {
                    Color c;
                    FieldCodec<Color>::Read(c, v, ctx);
                    m->SetColor(prop, c);
                }
            else
                throw FieldError("one of shader, color, texture, offset, scale, floats {..}, colors {..}");
        } catch (const FieldError& e) {
            // Each level puts its place in front, so LoadFile ends up with text such as "path:
            // material 'road': color: ...".
            throw FieldError(key + ": " + e.what());
        }
    }
    return m;
}

void EnsureLoaded() {
    Library& lib = Lib();
    if (lib.loaded)
        return;
    // Set before loading and whatever the outcome, so a broken file is logged once, not on every
    // lookup.
    lib.loaded = true;
    RegisterProceduralTextures();
    const std::string file = lib.assetDir + "/materials.json";
    std::string error;
    if (std::filesystem::exists(file) && !Materials::LoadFile(file, error))
        Log::Error("{}", error);
}

} // namespace

std::shared_ptr<Material> Materials::Find(const std::string& name) {
    EnsureLoaded();
    auto it = Lib().byName.find(name);
    return it == Lib().byName.end() ? nullptr : it->second;
}

void Materials::Add(std::shared_ptr<Material> material) {
    // Loading first keeps a later first lookup from replacing this material with one of the same
    // name from the file.
    EnsureLoaded();
    const std::string name = material->Name();
    Lib().byName[name] = std::move(material);
}

bool Materials::LoadFile(const std::string& path, std::string& error) {
    // Must precede the reading, because ReadMaterial looks textures up by name as it goes.
    RegisterProceduralTextures();
    std::ifstream in(path);
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const Json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = path + ": an object of materials by name, got " + JsonKind(doc);
        return false;
    }
    // Collected first and published after the loop, so an error in any entry leaves the table
    // untouched.
    std::vector<std::shared_ptr<Material>> read;
    for (const auto& [name, description] : doc.items()) {
        try {
            read.push_back(ReadMaterial(name, description));
        } catch (const FieldError& e) {
            error = path + ": material '" + name + "': " + e.what();
            return false;
        }
    }
    for (auto& m : read) {
        const std::string name = m->Name();
        // Replaces the table entry; holders of an earlier material of this name keep the old
        // object.
        Lib().byName[name] = std::move(m);
    }
    return true;
}

void Materials::SetAssetDirectory(std::string assetDir) {
    Lib().assetDir = std::move(assetDir);
    // The next Find or Add loads from the new directory; existing entries stay unless its file
    // redefines them.
    Lib().loaded = false;
}

} // namespace bg
