// The scene loader on arbitrary bytes, read both as a scene file and as a prefab that a scene
// instantiates. The game's own prefabs stay reachable, so inputs may use them.
#include "app/GameClasses.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/SceneLoader.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// assets and loader name the same directory, so a file written under assets is what the loader
// reads next.
struct Harness {
    fs::path assets;
    std::unique_ptr<bg::SceneLoader> loader;
};

// The static's initializer runs once, so the directory, the links and the Host scene are made on
// the first input and shared by the later ones.
Harness& Setup() {
    static Harness harness = [] {
        bg::Log::SetLevel(bg::LogLevel::Off);
        bg::RegisterGameClasses(bg::Registry::Global());
        // mkdtemp replaces the trailing X characters in place, so dir has to be a mutable string
        // and names the real directory only after the call.
        std::string dir = (fs::temp_directory_path() / "busgame-fuzz-scene-XXXXXX").string();
        if (!mkdtemp(dir.data()))
            abort();
        Harness h{dir, std::make_unique<bg::SceneLoader>(dir)};
        fs::create_directories(h.assets / "scenes");
        fs::create_directories(h.assets / "prefabs");
        for (const auto& prefab : fs::directory_iterator(fs::path(BUSGAME_ASSET_DIR) / "prefabs"))
            fs::create_symlink(prefab.path(), h.assets / "prefabs" / prefab.path().filename());
        // Host holds a single object that instantiates the prefab "Fuzz", which sends the input
        // through the prefab path.
        std::ofstream(h.assets / "scenes" / "Host.json") << R"({"objects": [{"prefab": "Fuzz"}]})";
        std::atexit([] { fs::remove_all(Setup().assets); });
        h.loader->SetAssetResolver("audio", &bg::AudioClip::Find);
        bg::InstallRenderAssets(*h.loader);
        return h;
    }();
    return harness;
}

void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // Build opens it; trunc drops the tail of a longer earlier input.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = Setup();
    WriteFile(h.assets / "scenes" / "Fuzz.json", data, size);
    WriteFile(h.assets / "prefabs" / "Fuzz.json", data, size);
    // "Fuzz" reads the bytes as a scene, "Host" reads them as a prefab.
    for (const char* scene : {"Fuzz", "Host"}) {
        bg::SceneLoadError error;
        std::unique_ptr<bg::Scene> built = h.loader->Build(scene, 0, error);
        if (!built)
            (void)error.Describe(); // the message is part of what is under test
    }
    return 0;
}
