/*
 * Resolves a name to one shared texture: first among those already held, then through a generator,
 * then from a .png or .jpg file. What Find makes is kept, so later calls return the same pointer,
 * while a miss is tried again next time.
 */
#include "platform/ui/Textures.h"

#include "platform/core/Log.h"

#include <filesystem>
#include <map>

namespace bg {
namespace {

struct Library {
    std::string directory = std::string(BUSGAME_ASSET_DIR) + "/textures";
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> loaded;
    std::map<std::string, std::function<std::shared_ptr<Texture>()>, std::less<>> generators;
};

// Built on the first call, so static initialisers elsewhere can register textures before main.
Library& Lib() {
    static Library lib;
    return lib;
}

std::shared_ptr<Texture> LoadFromDirectory(const std::string& name) {
    for (const char* ext : {".png", ".jpg"}) {
        const std::filesystem::path path = std::filesystem::path(Lib().directory) / (name + ext);
        if (!std::filesystem::exists(path))
            continue;
        std::string error;
        if (auto texture = Texture::LoadFile(path.string(), name, error))
            return texture;
        // A file that fails to load is logged, and the next extension still gets its turn.
        Log::Error("texture '{}': {}", name, error);
    }
    return nullptr;
}

} // namespace

void Textures::SetDirectory(std::string textureDir) {
    Lib().directory = std::move(textureDir);
}

void Textures::Add(std::shared_ptr<Texture> texture) {
    // Copied out first, as the move below empties the pointer.
    const std::string name = texture->Name();
    Lib().loaded[name] = std::move(texture);
}

void Textures::AddGenerator(std::string name, std::function<std::shared_ptr<Texture>()> make) {
    Lib().generators[std::move(name)] = std::move(make);
}

std::shared_ptr<Texture> Textures::Find(const std::string& name) {
    Library& lib = Lib();
    if (auto it = lib.loaded.find(name); it != lib.loaded.end())
        return it->second;
    std::shared_ptr<Texture> texture;
    // A generator hides a file of the same name, even when it returns null.
    if (auto gen = lib.generators.find(name); gen != lib.generators.end())
        texture = gen->second();
    else if (name.find_first_of("/\\") == std::string::npos && name != "." && name != "..")
        texture = LoadFromDirectory(name);
    if (texture)
        lib.loaded[name] = texture;
    return texture;
}

std::vector<std::shared_ptr<Texture>> Textures::FindGenerated() {
    std::vector<std::shared_ptr<Texture>> textures;
    // A texture added under a generator's name comes back in its place, since Find looks among the
    // held ones first.
    for (const auto& [name, make] : Lib().generators)
        if (std::shared_ptr<Texture> texture = Find(name))
            textures.push_back(std::move(texture));
    return textures;
}

} // namespace bg
