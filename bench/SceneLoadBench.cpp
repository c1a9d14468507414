/*
 * Measures how long a scene of 5,000 objects takes to come alive, once from the file on disk and
 * once from JSON already parsed. Both benchmarks start from a temporary folder whose scene text is
 * generated here, using two component classes that exist only to give the loader fields and
 * references to bind. Those classes must be registered before a scene is built, because the JSON
 * names them by string; the folder's constructor does that.
 */
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/scene/AssetFile.h"
#include "platform/scene/SceneBuild.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Covers the plain field kinds (float, int, string, vector) plus an object reference.
class BenchMover : public bg::Behaviour {
public:
    float speed = 0;
    int lane = 0;
    std::string label;
    bg::Vector3 offset{0};
    bg::Ref<bg::SceneObject> next;
    // These names must match the keys that GenerateScene writes under "fields".
    static void Describe(bg::ClassBuilder<BenchMover>& c) {
        c.Field("speed", &BenchMover::speed)
            .Field("lane", &BenchMover::lane)
            .Field("label", &BenchMover::label)
            .Field("offset", &BenchMover::offset)
            .Field("next", &BenchMover::next);
    }
};

// Adds what BenchMover lacks: a reference to a component instead of an object, a list and a flag.
class BenchLink : public bg::Behaviour {
public:
    bg::Ref<BenchMover> target;
    std::vector<int> stops;
    bool loop = false;
    static void Describe(bg::ClassBuilder<BenchLink>& c) {
        c.Field("target", &BenchLink::target)
            .Field("stops", &BenchLink::stops)
            .Field("loop", &BenchLink::loop);
    }
};

constexpr int kGroups = 50;
constexpr int kPerGroup = 99; // plus the group object: 5,000 objects in all

// 50 groups of 99 children. Every object has a transform and a BenchMover whose reference points
// at the next object (forward in the file); every other child adds a BenchLink to the group's mover.
std::string GenerateScene() {
    bg::Json objects = bg::Json::array();
    for (int g = 0; g < kGroups; ++g) {
        const std::string group = "Group" + std::to_string(g);
        bg::Json children = bg::Json::array();
        for (int i = 0; i < kPerGroup; ++i) {
            // The last child points back to its group and the group's own mover points to Obj0, so
            // the references of each group form a ring of 100 objects. For i = 97 the target is
            // Obj98; for i = 98 it is the group.
            const std::string next = i + 1 < kPerGroup ? group + "/Obj" + std::to_string(i + 1) : group;
            bg::Json components = bg::Json::array({{{"type", "BenchMover"},
                                                    {"fields",
                                                     {{"speed", 1.5 * i},
                                                      {"lane", i % 3},
                                                      {"label", "obj"},
                                                      {"offset", {i, 0, 1}},
                                                      {"next", {{"ref", next}}}}}}});
            // Even indices from 0 to 98 give 50 links a group, 2,500 in the scene.
            if (i % 2 == 0)
                components.push_back({{"type", "BenchLink"},
                                      {"fields",
                                       {{"target", {{"ref", group}, {"component", "BenchMover"}}},
                                        {"stops", {1, 2, 3}},
                                        {"loop", true}}}});
            children.push_back(
                {{"name", "Obj" + std::to_string(i)},
                 {"transform", {{"position", {i, 0, g}}, {"rotation", {0, i, 0}}, {"scale", {1, 1, 1}}}},
                 {"components", components}});
        }
        // The group's mover sets only `next`, so its other fields are left out of the file.
        objects.push_back(
            {{"name", group},
             {"transform", {{"position", {0, 0, g * 10}}}},
             {"components", {{{"type", "BenchMover"}, {"fields", {{"next", {{"ref", group + "/Obj0"}}}}}}}},
             {"children", children}});
    }
    return bg::Json{{"objects", objects}}.dump();
}

// A temporary asset folder holding build.json and the generated scenes/Big.json.
struct BigSceneAssets {
    std::string dir = (std::filesystem::temp_directory_path() / "bg_scene_bench_XXXXXX").string();
    // mkdtemp replaces the X's inside `dir` itself, so `dir` must be declared, and thus
    // initialised, before `ok`.
    bool ok = mkdtemp(dir.data()) != nullptr;

    BigSceneAssets() {
        bg::Registry::Global().Add<BenchMover>("BenchMover");
        bg::Registry::Global().Add<BenchLink>("BenchLink");
        if (!ok)
            return;
        std::filesystem::create_directories(dir + "/scenes");
        // Each temporary stream closes at the end of its statement, so both files are complete on
        // disk before a benchmark reads them.
        std::ofstream(dir + "/build.json") << R"({"scenes": ["Big"]})";
        std::ofstream(dir + "/scenes/Big.json") << GenerateScene();
    }
    ~BigSceneAssets() {
        if (ok)
            std::filesystem::remove_all(dir);
    }
};

// File on disk to live scene: read, parse, build, bind references, unload the previous scene and
// run the new one's created and enabled hooks.
void BM_SceneLoad5000Objects(benchmark::State& state) {
    // Declared before the engine, so the folder is deleted only after the engine and its scene
    // manager are gone.
    BigSceneAssets assets;
    if (!assets.ok) {
        state.SkipWithError("no temporary folder");
        return;
    }
    bg::Engine engine;
    auto& scenes = engine.AddSystem(std::make_unique<bg::SceneManager>(engine, assets.dir));
    for (auto _ : state)
        if (!scenes.LoadNow("Big")) {
            state.SkipWithError(scenes.LastError()->Describe().c_str());
            break;
        }
    state.counters["objects"] = kGroups * (kPerGroup + 1);
}
BENCHMARK(BM_SceneLoad5000Objects)->Unit(benchmark::kMillisecond);

// The loader's own share: parsed document to live scene, JSON parsing left out.
void BM_SceneBuild5000ObjectsFromParsedJson(benchmark::State& state) {
    // The `ok` flag is not tested here: without a folder there is no Big.json, and the read below
    // reports the failure.
    BigSceneAssets assets;
    bg::SceneLoadError error;
    bg::AssetFile json;
    if (!json.Read(assets.dir + "/scenes/Big.json", error)) {
        state.SkipWithError(error.Describe().c_str());
        return;
    }
    bg::Engine engine;
    const bg::AssetResolvers resolvers;
    for (auto _ : state) {
        // Each pass needs a fresh scene, because the previous one was handed over to the engine.
        auto scene = std::make_unique<bg::Scene>("Big", 0);
        // No prefabs folder is created; the generated scene refers to no prefab.
        bg::SceneBuild(assets.dir + "/prefabs", resolvers).Run("Big.json", json, *scene);
        // Inside the timed loop, so the cost of swapping scenes counts as well as the build.
        engine.ReplaceActiveScene(std::move(scene));
    }
}
BENCHMARK(BM_SceneBuild5000ObjectsFromParsedJson)->Unit(benchmark::kMillisecond);

} // namespace
