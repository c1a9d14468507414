#pragma once
// One scene load in progress, used by SceneLoader: builds a scene document's objects dormant,
// expands prefab instances with their overrides, reads fields through the registry and binds
// references once every object exists. The format is described in docs/scene-format.md.

#include "platform/core/FieldType.h"
#include "platform/scene/AssetFile.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/SceneLoader.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class Component;
class Scene;
class SceneObject;
struct ClassInfo;

class SceneBuild final : public FieldReadContext {
public:
    /// Thrown inside a build at its first fault; SceneLoader turns it into the load's error.
    class Failure : public std::runtime_error {
    public:
        explicit Failure(SceneLoadError error);
        const SceneLoadError& Error() const { return m_error; }

    private:
        SceneLoadError m_error;
    };

    /// Prefabs come from `prefabDir`; asset fields go through `assets`, which must outlive the build.
    SceneBuild(std::filesystem::path prefabDir, const AssetResolvers& assets);

    /// Fills the dormant `scene` from `document`, the top value of `file`; the AssetFile holding it
    /// must live until Run returns. Throws Failure at the first fault, leaving `scene` partly built
    /// for the caller to discard.
    void Run(const std::string& file, JsonElement document, Scene& scene);

    void DeferRef(const Json& value, std::function<bool(SceneObject&, const std::string&)> bind,
                  std::string expected) override;
    std::shared_ptr<void> Asset(std::string_view kind, const std::string& name) override;

private:
    using MaybeElement = std::optional<JsonElement>;
    // Where a piece of data was written: its file, and the object its reference paths start
    // from (index into m_bases; 0 is the scene root).
    struct Scope {
        const std::string* file;
        std::size_t base;
    };
    // One prefab instance's overrides as seen by one object of the prefab; `name` is the
    // instance's own name, if this is the instance root.
    struct Layer {
        MaybeElement spec;
        MaybeElement name;
        Scope scope;
    };
    // Overrides that reach an object, innermost instance first: later layers win.
    using Layers = std::vector<Layer>;
    // A value together with the scope it was written in.
    struct Picked {
        MaybeElement value;
        Scope scope;
    };
    struct FieldValue {
        std::string_view name;
        JsonElement value;
        Scope scope;
    };
    // An object's place for messages, worked out only when something fails.
    struct Where {
        const SceneObject* object = nullptr;
        const SceneObject* parent = nullptr; // before the object exists: its parent, node and index
        MaybeElement node{};
        std::size_t index = 0;
        std::string Path() const;
    };
    // The field being read, for references and messages.
    struct FieldSite {
        Scope scope{};
        const SceneObject* object = nullptr;
        const std::string* className = nullptr;
        std::string_view fieldName;
    };
    struct PendingRef {
        std::string path;
        std::string component; // "" for any
        std::function<bool(SceneObject&, const std::string&)> bind;
        std::string expected;
        FieldSite site;
    };
    struct Prefab {
        std::string file;
        AssetFile json;
    };

    void BuildNode(JsonElement node, const Scope& scope, SceneObject* parent, std::size_t index,
                   const Layers& layers);
    void BuildInstance(JsonElement node, const Scope& scope, SceneObject* parent, std::size_t index,
                       const Layers& layers);
    void ApplyPlacement(SceneObject& object, JsonElement node, const Scope& scope, const Layers& layers);
    bool ReadVector(SceneObject& object, JsonElement node, const Scope& scope, const Layers& layers,
                    const char* key, Vector3& out);
    void AddComponents(SceneObject& object, JsonElement node, const Scope& scope, const Layers& layers);
    void AddComponent(SceneObject& object, JsonElement entry, std::size_t index,
                      std::vector<std::string_view>& classesSeen, const Scope& scope, const Layers& layers);
    // The class a component entry names, once the entry's keys and their values are checked.
    static const ClassInfo& ComponentClass(const SceneObject& object, JsonElement entry, std::size_t index,
                                           const Scope& scope);
    // The fields an entry sets, then those the `layers` override (none: null): a later value of a
    // name wins.
    static std::vector<FieldValue> FieldValues(JsonElement entry, std::string_view className,
                                               const Scope& scope, const Layers* layers);
    void ReadFields(Component& component, const ClassInfo& info, const std::vector<FieldValue>& values,
                    const SceneObject& object);
    void BuildChildren(SceneObject& object, JsonElement node, const Scope& scope, const Layers& layers);
    const Prefab& LoadPrefab(std::string_view name, const Scope& scope, const Where& where);
    void ResolveRefs();

    [[noreturn]] static void Fail(const std::string& file, const Where& where, std::string field,
                                  std::string message);
    [[noreturn]] static void Fail(const FieldSite& site, std::string message);
    static void CheckObjectShape(JsonElement object, const std::string& file, const Where& where,
                                 bool isOverride);
    static Picked Pick(JsonElement node, const Scope& scope, const Layers& layers, std::string_view section,
                       std::string_view key);
    static Picked PickName(JsonElement node, const Scope& scope, const Layers& layers);

    std::filesystem::path m_prefabDir;
    const AssetResolvers& m_assets;
    Scene* m_scene = nullptr;
    std::map<std::string, Prefab, std::less<>> m_prefabs;
    std::vector<std::string_view> m_prefabStack; // instances being expanded, outermost first
    std::vector<SceneObject*> m_bases{nullptr};
    std::vector<std::size_t> m_basesToFill; // instance roots waiting for their object
    std::vector<PendingRef> m_refs;
    FieldSite m_site;
};

} // namespace bg
