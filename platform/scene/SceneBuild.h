#pragma once
// One scene load in progress, used by SceneLoader: builds a scene document's objects dormant,
// expands prefab instances with their overrides, reads fields through the registry and binds
// references once every object exists. The format is described in docs/scene-format.md.

#include "platform/core/FieldType.h"
#include "platform/scene/SceneLoadError.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class Component;
class Scene;
class SceneObject;
struct ClassInfo;

/// Finds a shared asset by name; null when there is none of that name.
using AssetResolver = std::function<std::shared_ptr<void>(const std::string& name)>;
using AssetResolvers = std::map<std::string, AssetResolver, std::less<>>;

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

    /// Fills the dormant `scene` from `document`, the parsed contents of `file`. Throws
    /// Failure at the first fault, leaving `scene` partly built for the caller to discard.
    void Run(const std::string& file, const Json& document, Scene& scene);

    void DeferRef(const Json& value, std::function<bool(SceneObject&, const std::string&)> bind,
                  std::string expected) override;
    std::shared_ptr<void> Asset(std::string_view kind, const std::string& name) override;

private:
    // Where a piece of data was written: its file, and the object its reference paths start
    // from (index into m_bases; 0 is the scene root).
    struct Scope {
        const std::string* file;
        std::size_t base;
    };
    // One prefab instance's overrides as seen by one object of the prefab; `name` is the
    // instance's own name, if this is the instance root.
    struct Layer {
        const Json* spec;
        const Json* name;
        Scope scope;
    };
    // Overrides that reach an object, innermost instance first: later layers win.
    using Layers = std::vector<Layer>;
    // A value together with the scope it was written in.
    struct Picked {
        const Json* value;
        Scope scope;
    };
    struct FieldValue {
        const std::string* name;
        Picked picked;
    };
    // An object's place for messages, worked out only when something fails.
    struct Where {
        const SceneObject* object = nullptr;
        const SceneObject* parent = nullptr; // before the object exists: its parent, node and index
        const Json* node = nullptr;
        std::size_t index = 0;
        std::string Path() const;
    };
    // The field being read, for references and messages.
    struct FieldSite {
        Scope scope{};
        const SceneObject* object = nullptr;
        const std::string* className = nullptr;
        const std::string* fieldName = nullptr;
    };
    struct PendingRef {
        const std::string* path;
        const std::string* component;
        std::function<bool(SceneObject&, const std::string&)> bind;
        std::string expected;
        FieldSite site;
    };
    struct Prefab {
        std::string file;
        Json document;
    };

    void BuildNode(const Json& node, const Scope& scope, SceneObject* parent, std::size_t index,
                   const Layers& layers);
    void BuildInstance(const Json& node, const Scope& scope, SceneObject* parent, std::size_t index,
                       const Layers& layers);
    void ApplyPlacement(SceneObject& object, const Json& node, const Scope& scope, const Layers& layers);
    bool ReadVector(SceneObject& object, const Json& node, const Scope& scope, const Layers& layers,
                    const char* key, Vector3& out);
    void AddComponents(SceneObject& object, const Json& node, const Scope& scope, const Layers& layers);
    void ReadFields(Component& component, const ClassInfo& info, const std::vector<FieldValue>& values,
                    const SceneObject& object);
    void BuildChildren(SceneObject& object, const Json& node, const Scope& scope, const Layers& layers);
    const Prefab& LoadPrefab(const std::string& name, const Scope& scope, const Where& where);
    void ResolveRefs();

    [[noreturn]] static void Fail(const std::string& file, const Where& where, std::string field,
                                  std::string message);
    [[noreturn]] static void Fail(const FieldSite& site, std::string message);
    static void CheckObjectShape(const Json& object, const std::string& file, const Where& where,
                                 bool isOverride);
    static Picked Pick(const Json& node, const Scope& scope, const Layers& layers, std::string_view section,
                       std::string_view key);
    static Picked PickName(const Json& node, const Scope& scope, const Layers& layers);

    std::filesystem::path m_prefabDir;
    const AssetResolvers& m_assets;
    Scene* m_scene = nullptr;
    std::map<std::string, Prefab, std::less<>> m_prefabs;
    std::vector<std::string> m_prefabStack; // instances being expanded, outermost first
    std::vector<SceneObject*> m_bases{nullptr};
    std::vector<std::size_t> m_basesToFill; // instance roots waiting for their object
    std::vector<PendingRef> m_refs;
    FieldSite m_site;
};

} // namespace bg
