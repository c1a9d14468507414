#pragma once
// Fixture for scene file tests: a live engine with a SceneManager over a temporary asset folder,
// and a few small registered classes whose fields cover every kind the loader reads.

#include "platform/core/Registry.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/Recorder.h"
#include "tests/support/SceneTest.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bg::test {

/// A shared asset the tests resolve by name; `kAssetKind` is what the loader is asked for.
struct TestTexture {
    static constexpr const char* kAssetKind = "texture";
    std::string name;
};
/// An asset kind no resolver is registered for.
struct TestMesh {
    static constexpr const char* kAssetKind = "mesh";
};

} // namespace bg::test

namespace bg {

template <typename T>
requires requires {
    T::kAssetKind;
}
struct FieldCodec<std::shared_ptr<T>> {
    static constexpr const char* kName = "asset";
    static void Read(std::shared_ptr<T>& f, const Json& v, FieldReadContext& ctx) {
        if (!v.is_string())
            throw FieldError(std::string("a ") + T::kAssetKind + " name, got " + JsonKind(v));
        f = std::static_pointer_cast<T>(ctx.Asset(T::kAssetKind, v.get<std::string>()));
    }
    static void Write(const std::shared_ptr<T>& f, Json& out) { out = f ? Json("asset") : Json(nullptr); }
};

} // namespace bg

namespace bg::test {

struct Stats {
    int hp = 0;
    std::vector<float> speeds;
    static void Describe(RecordBuilder<Stats>& r) {
        r.Field("hp", &Stats::hp).Field("speeds", &Stats::speeds);
    }
};

/// A reference target with an id.
class Target : public Recorder {
public:
    int id = 0;
    static void Describe(ClassBuilder<Target>& c) { c.Field("id", &Target::id); }
};

/// Holds one field of each kind; records in OnCreated what its `other` reference reads then.
class Probe : public Recorder {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Vector3 offset{0};
    Ref<SceneObject> other;
    Ref<Target> target;
    std::vector<int> numbers;
    std::vector<Ref<SceneObject>> stops;
    Stats stats;
    std::shared_ptr<TestTexture> texture;
    std::shared_ptr<TestMesh> mesh;
    static inline int level = 0;

    static void Describe(ClassBuilder<Probe>& c) {
        c.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("flag", &Probe::flag)
            .Field("offset", &Probe::offset)
            .Field("other", &Probe::other)
            .Field("target", &Probe::target)
            .Field("numbers", &Probe::numbers)
            .Field("stops", &Probe::stops)
            .Field("stats", &Probe::stats)
            .Field("texture", &Probe::texture)
            .Field("mesh", &Probe::mesh)
            .Static("level", &level);
    }
    void OnCreated() override { Note("created(" + (other ? other->Name() : std::string("-")) + ")"); }
};

/// Asks for a scene change as soon as it runs, the way the start-up scene hands over.
class Hop : public Behaviour {
public:
    int buildIndex = 0;
    static void Describe(ClassBuilder<Hop>& c) { c.Field("buildIndex", &Hop::buildIndex); }
    void OnFirstActive() override { Scenes().LoadByIndex(buildIndex); }
};

class SceneFileTest : public SceneTest {
protected:
    SceneFileTest() : dir(MakeDir()) {
        Recorder::journal.clear();
        Registry& registry = Registry::Global();
        registry.Add<Recorder>("Recorder");
        registry.Add<Target>("Target");
        registry.Add<Probe>("Probe");
        registry.Add<Hop>("Hop");
        Write("build.json", R"({"scenes": ["Startup", "MM", "Level"]})");
        scenes = &engine.AddSystem(std::make_unique<SceneManager>(engine, dir.string()));
    }
    ~SceneFileTest() override { std::filesystem::remove_all(dir); }

    /// Writes `text` to `relativePath` under the asset folder, making folders as needed.
    void Write(const std::string& relativePath, const std::string& text) const {
        const std::filesystem::path path = dir / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    /// A scene with one root object named like the scene, carrying a Recorder.
    void WriteSimpleScene(const std::string& name) const {
        Write("scenes/" + name + ".json",
              R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "Recorder"}]}]})");
    }
    SceneObject* Find(const std::string& path) { return engine.ActiveScene().Find(path); }
    template <typename T> T& Get(const std::string& path) {
        SceneObject* o = Find(path);
        if (!o || !o->GetComponent<T>())
            throw std::runtime_error("no " + DemangledName(typeid(T)) + " at " + path);
        return *o->GetComponent<T>();
    }
    std::vector<std::string> Take() { return std::exchange(Recorder::journal, {}); }

    std::filesystem::path dir;
    SceneManager* scenes = nullptr;

private:
    static std::filesystem::path MakeDir() {
        std::string path = (std::filesystem::temp_directory_path() / "bg_scene_test_XXXXXX").string();
        if (!mkdtemp(path.data()))
            throw std::runtime_error("no temporary folder");
        return path;
    }
};

} // namespace bg::test
