/*
 * Turns a parsed scene document into objects in a Scene, expanding prefab instances and merging
 * their overrides on the way. BuildNode creates plain objects depth first and hands instances to
 * BuildInstance, which loads the prefab and calls BuildNode again with one more layer of
 * overrides. Values travel with the scope they were written in, so that a fault names the right
 * file and a reference starts from the right object. References are collected during the walk and
 * bound at its end, when all objects exist. The first fault throws Failure, and nothing here
 * removes objects created before it.
 */
#include "platform/scene/SceneBuild.h"

#include "platform/core/FieldType.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/scene/detail/AssetJson.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace bg {
namespace {

// The accessors below are only reached once the value's kind has been checked.
std::string_view Text(JsonElement v) {
    return v.get_string().value_unsafe();
}

bool Flag(JsonElement v) {
    return v.get_bool().value_unsafe();
}

simdjson::dom::object Members(JsonElement v) {
    return v.get_object().value_unsafe();
}

simdjson::dom::array Items(JsonElement v) {
    return v.get_array().value_unsafe();
}

// `key` inside `object`, or inside its `section` member when one is named.
std::optional<JsonElement> At(std::optional<JsonElement> object, std::string_view section,
                              std::string_view key) {
    return FindKey(section.empty() ? object : FindKey(object, section), key);
}

// A number as the field codecs read it: cast to float from the kind it was stored as.
std::optional<float> Number(JsonElement v) {
    // Strings, booleans, null, lists and objects give no number, which sends the value on to the
    // codec.
    switch (v.type()) {
    case simdjson::dom::element_type::INT64:
        return static_cast<float>(v.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return static_cast<float>(v.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return static_cast<float>(v.get_double().value_unsafe());
    default:
        return std::nullopt;
    }
}

template <int N, typename V> bool ReadVectorDirect(JsonElement v, void* field) {
    // The length is checked first, which keeps the index below N in the loop.
    if (!v.is_array() || Items(v).size() != N)
        return false;
    // Gathered in a local so that a fault halfway leaves the field as it was: [1, 2, "x"] fails at
    // its third item with nothing written.
    V out;
    for (int i = 0; JsonElement e : Items(v)) {
        const std::optional<float> n = Number(e);
        if (!n)
            return false;
        out[i++] = *n;
    }
    *static_cast<V*>(field) = out;
    return true;
}

// Reads the common plain field types straight from the parsed value, as their codecs would; false
// leaves the field alone for the codec, which also words any fault. Building an nlohmann value
// for every field was a large share of a level's load.
bool ReadDirect(const TypeOps& type, void* field, JsonElement v) {
    // Types are told apart by the address of their TypeOps, so this relies on TypeOf returning the
    // same object for a type on each call.
    if (&type == &TypeOf<float>()) {
        const std::optional<float> n = Number(v);
        if (n)
            *static_cast<float*>(field) = *n;
        return n.has_value();
    }
    if (&type == &TypeOf<bool>()) {
        if (v.is_bool())
            *static_cast<bool*>(field) = Flag(v);
        return v.is_bool();
    }
    if (&type == &TypeOf<int>()) {
        // A value such as 3.0, stored as a double, or 3000000000, too large for an int, is not
        // converted here. It goes to the codec, which decides what to do with it.
        const bool fits = v.type() == simdjson::dom::element_type::INT64 &&
                          std::in_range<int>(v.get_int64().value_unsafe());
        if (fits)
            *static_cast<int*>(field) = static_cast<int>(v.get_int64().value_unsafe());
        return fits;
    }
    if (&type == &TypeOf<std::string>()) {
        if (v.is_string())
            *static_cast<std::string*>(field) = Text(v);
        return v.is_string();
    }
    if (&type == &TypeOf<Vector3>())
        return ReadVectorDirect<3, Vector3>(v, field);
    if (&type == &TypeOf<Vector2>())
        return ReadVectorDirect<2, Vector2>(v, field);
    if (&type == &TypeOf<Vector4>())
        return ReadVectorDirect<4, Vector4>(v, field);
    if (&type == &TypeOf<Quaternion>()) {
        // A rotation is written as three angles in degrees and converted here; a list of four
        // numbers does not match and is left to the codec.
        Vector3 degrees;
        if (!ReadVectorDirect<3, Vector3>(v, &degrees))
            return false;
        *static_cast<Quaternion*>(field) = EulerDegrees(degrees);
        return true;
    }
    return false;
}

// A short quote of a value for messages.
std::string Shown(const Json& v) {
    constexpr std::size_t kLongest = 60;
    // The limit counts bytes of the dumped JSON: a text of 200 bytes is cut to 60 and gets three
    // dots, while one of exactly 60 is shown whole.
    std::string text = v.dump();
    return text.size() > kLongest ? text.substr(0, kLongest) + "..." : text;
}

// Converts the whole value just to quote it, so it belongs on failure paths, not in the normal
// walk.
std::string Shown(JsonElement v) {
    return Shown(ToJson(v));
}

// The shape of the two override maps: {"Light": {"intensity": 2}} fits and {"Light": 2} does not.
// An empty object passes. What the inner objects hold is checked later, when they are applied.
bool IsObjectOfObjects(JsonElement v) {
    if (!v.is_object())
        return false;
    for (const auto& [key, value] : Members(v))
        if (!value.is_object())
            return false;
    return true;
}

// Checks the key names alone; whether their values are usable vectors comes out in ReadVector.
bool IsTransform(JsonElement v) {
    if (!v.is_object())
        return false;
    for (const auto& [key, value] : Members(v))
        if (key != "position" && key != "rotation" && key != "scale")
            return false;
    return true;
}

// The values of an object's keys, gathered in the one walk that checks them.
struct ObjectKeys {
    // An empty member means the key was not written, which lets overrides or the object's defaults
    // decide.
    std::optional<JsonElement> name, tag, active, transform, components, children;
};

// What each key of an object (or of an override, where lists become maps by name) must hold.
struct KeyRule {
    std::string_view key;
    // A plain function pointer, which captureless lambdas convert to, so the table can be
    // constexpr. The flag selects between the list form of an object and the map form of an
    // override.
    bool (*fits)(JsonElement v, bool isOverride);
    const char* expected;
    // Names the ObjectKeys member that receives the value, so that checking and collecting take a
    // single walk.
    std::optional<JsonElement> ObjectKeys::*slot;
};
constexpr std::array kObjectRules{
    KeyRule{"name", [](JsonElement v, bool) { return v.is_string(); }, "a string", &ObjectKeys::name},
    KeyRule{"tag", [](JsonElement v, bool) { return v.is_string(); }, "a string", &ObjectKeys::tag},
    KeyRule{"active", [](JsonElement v, bool) { return v.is_bool(); }, "true or false", &ObjectKeys::active},
    KeyRule{"transform", [](JsonElement v, bool) { return IsTransform(v); },
            "an object with \"position\", \"rotation\" and \"scale\" only", &ObjectKeys::transform},
    KeyRule{"components", [](JsonElement v, bool o) { return o ? IsObjectOfObjects(v) : v.is_array(); },
            "a list of components (in overrides: an object of fields by class name)",
            &ObjectKeys::components},
    KeyRule{"children", [](JsonElement v, bool o) { return o ? IsObjectOfObjects(v) : v.is_array(); },
            "a list of objects (in overrides: an object of overrides by child name)", &ObjectKeys::children},
};
// Used in the message about unknown keys; it must be kept in step with kObjectRules by hand.
constexpr const char* kObjectKeys = "name, tag, active, transform, components, children";

// The name an override uses for a child: its name as written, or for an unnamed prefab instance
// the prefab's name.
std::optional<std::string_view> ChildKey(JsonElement child) {
    // {"prefab": "Bus"} is addressed as "Bus", and {"prefab": "Bus", "name": "Second"} as
    // "Second". A child that is no object, or has neither string, has no key; BuildNode reports it
    // if it is malformed.
    if (const auto name = FindKey(child, "name"); name && name->is_string())
        return Text(*name);
    if (const auto prefab = FindKey(child, "prefab"); prefab && prefab->is_string())
        return Text(*prefab);
    return std::nullopt;
}

bool HasChild(std::optional<JsonElement> children, std::string_view key) {
    if (!children)
        return false;
    const auto list = Items(*children);
    return std::any_of(list.begin(), list.end(), [&](JsonElement c) { return ChildKey(c) == key; });
}

bool HasComponent(std::optional<JsonElement> components, std::string_view type) {
    if (!components)
        return false;
    const auto list = Items(*components);
    // An entry without a string type is passed over here and reported by ReadEntry when its turn
    // comes.
    return std::any_of(list.begin(), list.end(), [&](JsonElement c) {
        const auto t = FindKey(c, "type");
        return t && t->is_string() && Text(*t) == type;
    });
}

} // namespace

// Acts as the read context for the field codecs: while ReadFields runs a codec, the codec can call
// back into DeferRef and Asset. The caches, the base table and the pending references below are
// shared by all the steps of one build.
class SceneBuild::Impl final : public FieldReadContext {
public:
    // The resolvers are kept by reference, so they must outlive this object.
    Impl(std::filesystem::path prefabDir, const AssetResolvers& assets)
        : m_prefabDir(std::move(prefabDir)), m_assets(assets) {}

    // The AssetFile holding `document` must live until Run returns.
    void Run(const std::string& file, JsonElement document, Scene& scene);

    void DeferRef(const Json& value, std::function<bool(SceneObject&, const std::string&)> bind,
                  std::string expected) override;
    std::shared_ptr<void> Asset(std::string_view kind, const std::string& name) override;

private:
    using MaybeElement = std::optional<JsonElement>;
    // Where a piece of data was written: its file, and the object its reference paths start
    // from (index into m_bases; 0 is the scene root).
    struct Scope {
        // Points to the string given to Run or to the `file` of an entry in m_prefabs. Both must
        // stay in place until the references are resolved, because pending references still name
        // their file through it.
        const std::string* file;
        // An index rather than an object pointer, because an instance's scope is needed before its
        // root object has been created.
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
    // A reference held back until the whole scene is built. It keeps its own copy of the site,
    // since m_site will have moved on to other fields by the time a fault is reported.
    struct PendingRef {
        std::string path;
        std::string component; // "" for any
        std::function<bool(SceneObject&, const std::string&)> bind;
        std::string expected;
        FieldSite site;
    };
    // AssetFile can be neither copied nor moved, so a Prefab has to be constructed in place inside
    // the map.
    struct Prefab {
        std::string file;
        AssetFile json;
    };

    void BuildNode(JsonElement node, const Scope& scope, SceneObject* parent, std::size_t index,
                   const Layers& layers);
    void BuildInstance(JsonElement node, const Scope& scope, SceneObject* parent, std::size_t index,
                       const Layers& layers);
    void ApplyPlacement(SceneObject& object, const ObjectKeys& own, const Scope& scope, const Layers& layers);
    // `key` of the last of the object's `transforms` (its own, then its overrides') that sets it.
    bool ReadVector(SceneObject& object, const Layers& transforms, const char* key, Vector3& out);
    void AddComponents(SceneObject& object, MaybeElement list, const Scope& scope, const Layers& layers);
    void AddComponent(SceneObject& object, JsonElement entry, std::size_t index,
                      std::vector<std::string_view>& classesSeen, const Scope& scope, const Layers& layers);
    // A component entry's class and the values of its keys, once they are checked.
    struct ComponentEntry {
        const ClassInfo* info = nullptr;
        MaybeElement enabled;
        MaybeElement fields;
    };
    static ComponentEntry ReadEntry(const SceneObject& object, JsonElement entry, std::size_t index,
                                    const Scope& scope);
    // The `fields` an entry sets, then those the `layers` override (none: null): a later value of a
    // name wins.
    static std::vector<FieldValue> FieldValues(MaybeElement fields, std::string_view className,
                                               const Scope& scope, const Layers* layers);
    void ReadFields(Component& component, const ClassInfo& info, const std::vector<FieldValue>& values,
                    const SceneObject& object);
    void BuildChildren(SceneObject& object, MaybeElement children, const Scope& scope, const Layers& layers);
    const Prefab& LoadPrefab(std::string_view name, const Scope& scope, const Where& where);
    void ResolveRefs();

    [[noreturn]] static void Fail(const std::string& file, const Where& where, std::string field,
                                  std::string message);
    [[noreturn]] static void Fail(const FieldSite& site, std::string message);
    static ObjectKeys CheckObjectShape(JsonElement object, const std::string& file, const Where& where,
                                       bool isOverride);
    // `own` is the object's own value of `key`.
    static Picked Pick(MaybeElement own, const Scope& scope, const Layers& layers, std::string_view key);
    static Picked PickName(MaybeElement own, const Scope& scope, const Layers& layers);

    std::filesystem::path m_prefabDir;
    const AssetResolvers& m_assets;
    Scene* m_scene = nullptr;
    // Prefabs stay parsed for the whole build, since elements, names and scopes point into them. A
    // std::map keeps its entries at fixed addresses while more are added, and std::less<> allows a
    // lookup by string_view without building a string.
    std::map<std::string, Prefab, std::less<>> m_prefabs;
    std::vector<std::string_view> m_prefabStack; // instances being expanded, outermost first
    // Entry 0 stays null and stands for the scene root; BuildInstance appends one entry for each
    // instance it expands.
    std::vector<SceneObject*> m_bases{nullptr};
    std::vector<std::size_t> m_basesToFill; // instance roots waiting for their object
    std::vector<PendingRef> m_refs;
    // Set by ReadFields before a field is read, because DeferRef gets no argument that says which
    // field it is called for.
    FieldSite m_site;
};

// The base class is initialised before m_error, so Describe runs before the error is moved from.
SceneBuild::Failure::Failure(SceneLoadError error)
    : std::runtime_error(error.Describe()), m_error(std::move(error)) {}

SceneBuild::SceneBuild(std::filesystem::path prefabDir, const AssetResolvers& assets)
    : m_impl(std::make_unique<Impl>(std::move(prefabDir), assets)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
SceneBuild::~SceneBuild() = default;

void SceneBuild::Run(const std::string& file, const AssetFile& document, Scene& scene) {
    m_impl->Run(file, DocumentRoot(document), scene);
}

std::string SceneBuild::Impl::Where::Path() const {
    // Once the object exists its own path is used. Before that the path is put together from the
    // parent and the child's key, or its index if it has none, as in "Bus/[2]". With neither
    // object, parent nor node the result is empty, for faults that concern the file as a whole.
    if (object)
        return object->Path();
    if (!node && !parent)
        return "";
    const std::optional<std::string_view> key = node ? ChildKey(*node) : std::nullopt;
    const std::string own = key ? std::string(*key) : "[" + std::to_string(index) + "]";
    return parent ? parent->Path() + "/" + own : own;
}

// Throws, and so ends the build. Messages state what was expected and, where there is a value,
// what was found instead.
void SceneBuild::Impl::Fail(const std::string& file, const Where& where, std::string field,
                            std::string message) {
    throw Failure({file, where.Path(), std::move(field), std::move(message)});
}

// Labels the fault with class and field, as in "Light.intensity", and uses the file the value was
// written in. For an overridden field that is the file holding the override, not the prefab's.
void SceneBuild::Impl::Fail(const FieldSite& site, std::string message) {
    Fail(*site.scope.file, Where{site.object}, *site.className + "." + std::string(site.fieldName),
         std::move(message));
}

void SceneBuild::Impl::Run(const std::string& file, JsonElement document, Scene& scene) {
    m_scene = &scene;
    // An empty object passes this test, and with no "objects" key the loop below is skipped, so it
    // loads as a scene without objects.
    if (!HasOnlyKey(document, "objects"))
        Fail(file, {}, "", "a scene {\"objects\": [...]}, got " + Shown(document));
    const MaybeElement objects = FindKey(document, "objects");
    if (objects && !objects->is_array())
        Fail(file, {}, "objects", "a list of objects, got " + JsonKind(ToJson(*objects)));
    // Base 0 makes references written in the scene file search the whole scene.
    const Scope root{&file, 0};
    if (objects)
        for (std::size_t i = 0; JsonElement node : Items(*objects))
            BuildNode(node, root, nullptr, i++, {});
    // Comes after the whole walk so that a reference may point to an object written later in the
    // file.
    ResolveRefs();
}

// Checks the keys of an object, or of an override when `isOverride` is set, and returns their
// values. Later steps read those values without checking their kind again, so an object must pass
// through here before ApplyPlacement, AddComponents or BuildChildren sees it.
ObjectKeys SceneBuild::Impl::CheckObjectShape(JsonElement object, const std::string& file, const Where& where,
                                              bool isOverride) {
    const std::string prefix = isOverride ? "overrides." : "";
    ObjectKeys keys;
    for (const auto& [key, value] : Members(object)) {
        const auto rule = std::find_if(kObjectRules.begin(), kObjectRules.end(),
                                       [name = key](const KeyRule& r) { return r.key == name; });
        if (rule == kObjectRules.end())
            Fail(file, where, prefix + std::string(key),
                 std::string("one of the keys ") + kObjectKeys + ", got unknown key '" + std::string(key) +
                     "'");
        if (!rule->fits(value, isOverride))
            Fail(file, where, prefix + std::string(key),
                 std::string(rule->expected) + ", got " + Shown(value));
        // If a key is written twice, both values have been checked and the later one is kept, in
        // line with FindKey.
        keys.*rule->slot = value;
    }
    return keys;
}

SceneBuild::Impl::Picked SceneBuild::Impl::Pick(MaybeElement own, const Scope& scope, const Layers& layers,
                                                std::string_view key) {
    // Layers run from the innermost instance outwards and each hit replaces the last, so the
    // outermost wins. With tag "A" in the prefab, "B" in an inner override and "C" in the scene's,
    // the result is "C". The scope is replaced along with the value.
    Picked p{own, scope};
    for (const Layer& l : layers)
        if (const MaybeElement v = FindKey(l.spec, key))
            p = {v, l.scope};
    return p;
}

SceneBuild::Impl::Picked SceneBuild::Impl::PickName(MaybeElement own, const Scope& scope,
                                                    const Layers& layers) {
    Picked p{own, scope};
    // Within one layer, a "name" in the overrides beats the instance's own name, and a layer
    // further out beats both. A prefab whose root is called "Root", placed as {"prefab": "Bus",
    // "name": "First"}, therefore becomes "First".
    for (const Layer& l : layers) {
        if (l.name)
            p = {l.name, l.scope};
        if (const MaybeElement v = FindKey(l.spec, "name"))
            p = {v, l.scope};
    }
    return p;
}

void SceneBuild::Impl::BuildNode(JsonElement node, const Scope& scope, SceneObject* parent, std::size_t index,
                                 const Layers& layers) {
    const Where where{nullptr, parent, node, index};
    if (!node.is_object())
        Fail(*scope.file, where, "", "an object, got " + Shown(node));
    // Tested before the shape check, which would refuse "prefab" as an unknown key.
    if (FindKey(node, "prefab"))
        return BuildInstance(node, scope, parent, index, layers);
    const ObjectKeys own = CheckObjectShape(node, *scope.file, where, false);
    // The object's own name is required even where an instance will replace it, so PickName has a
    // value below.
    if (!own.name)
        Fail(*scope.file, where, "name", "a name for every object");

    SceneObject& object =
        m_scene->CreateObject(std::string(Text(*PickName(own.name, scope, layers).value)), parent);
    // This object is the root of all instances waiting here. There can be several: if a prefab's
    // root is itself an instance of another prefab, both bases get the same object.
    for (std::size_t base : m_basesToFill)
        m_bases[base] = &object;
    // Has to be emptied before the children are built, or the first child would take over as the
    // instance's root.
    m_basesToFill.clear();
    ApplyPlacement(object, own, scope, layers);
    AddComponents(object, own.components, scope, layers);
    BuildChildren(object, own.children, scope, layers);
}

void SceneBuild::Impl::BuildInstance(JsonElement node, const Scope& scope, SceneObject* parent,
                                     std::size_t index, const Layers& layers) {
    const Where where{nullptr, parent, node, index};
    // Changes to a tag, transform, component or child of an instance belong inside "overrides", so
    // no other key is accepted beside these three.
    for (const auto& [key, value] : Members(node))
        if (key != "prefab" && key != "name" && key != "overrides")
            Fail(*scope.file, where, std::string(key),
                 "one of the keys prefab, name, overrides, got unknown key '" + std::string(key) + "'");
    const JsonElement prefab = *FindKey(node, "prefab");
    if (!prefab.is_string())
        Fail(*scope.file, where, "prefab", "a prefab name, got " + Shown(prefab));
    const MaybeElement name = FindKey(node, "name");
    if (name && !name->is_string())
        Fail(*scope.file, where, "name", "a string, got " + Shown(*name));
    const MaybeElement overrides = FindKey(node, "overrides");
    if (overrides && !overrides->is_object())
        Fail(*scope.file, where, "overrides", "an object, got " + Shown(*overrides));
    // Checks the top level of the overrides. Whether the components and children they name exist
    // is checked when the prefab's objects are built.
    if (overrides)
        CheckObjectShape(*overrides, *scope.file, where, true);

    const std::string_view prefabName = Text(prefab);
    // Compares with the instances still being expanded, so the same prefab may appear several
    // times side by side. If A contains B and B contains A, the message shows "A -> B -> A";
    // without this test the expansion would recurse without end.
    if (const auto open = std::find(m_prefabStack.begin(), m_prefabStack.end(), prefabName);
        open != m_prefabStack.end()) {
        std::string cycle;
        for (auto it = open; it != m_prefabStack.end(); ++it)
            cycle += std::string(*it) + " -> ";
        Fail(*scope.file, where, "prefab",
             "a prefab that does not contain itself, got the cycle " + cycle + std::string(prefabName));
    }
    const Prefab& loaded = LoadPrefab(prefabName, scope, where);

    // The new layer goes in front because later layers win: overrides of the instances around this
    // one must beat its own. An unnamed instance passes on the prefab's name, which replaces the
    // name written on the prefab's root.
    Layers inner{Layer{overrides, name ? name : prefab, scope}};
    inner.insert(inner.end(), layers.begin(), layers.end());
    // Records the index of the entry pushed on the next line; BuildNode fills that entry when it
    // creates the root object.
    m_basesToFill.push_back(m_bases.size());
    m_bases.push_back(nullptr);
    m_prefabStack.push_back(prefabName);
    // The prefab's contents get their own file and base, so references inside it start at this
    // instance's root. The override layer keeps the outer `scope`, so references written there
    // start where the instance was written.
    BuildNode(*FindKey(DocumentRoot(loaded.json), "object"), Scope{&loaded.file, m_basesToFill.back()},
              parent, index, inner);
    m_prefabStack.pop_back();
}

const SceneBuild::Impl::Prefab& SceneBuild::Impl::LoadPrefab(std::string_view name, const Scope& scope,
                                                             const Where& where) {
    // A prefab is read and checked once, and further instances share the parsed document.
    if (const auto it = m_prefabs.find(name); it != m_prefabs.end())
        return it->second;
    // The name becomes part of a file path below, so it is refused first if it contains a
    // separator or is a dot name.
    if (!IsAssetName(name))
        Fail(*scope.file, where, "prefab", "a prefab name, got '" + std::string(name) + "'");
    std::string file = (m_prefabDir / (std::string(name) + ".json")).string();
    if (!std::filesystem::exists(file))
        Fail(*scope.file, where, "prefab",
             "a prefab named '" + std::string(name) + "', but there is no file " + file);
    // The entry is created empty and then filled in place. The returned reference, and scopes that
    // point to `file`, remain valid as more prefabs are added.
    Prefab& prefab = m_prefabs.try_emplace(std::string(name)).first->second;
    prefab.file = std::move(file);
    SceneLoadError error;
    // The error from Read already names the prefab's file, so it is thrown as it is, without the
    // place of the instance.
    if (!prefab.json.Read(prefab.file, error))
        throw Failure(std::move(error));
    const JsonElement document = DocumentRoot(prefab.json);
    const MaybeElement root = FindKey(document, "object");
    // HasOnlyKey accepts an empty object, hence the separate test that "object" is present.
    if (!root || !root->is_object() || !HasOnlyKey(document, "object"))
        Fail(prefab.file, {}, "", "a prefab {\"object\": {...}}, got " + Shown(document));
    return prefab;
}

void SceneBuild::Impl::ApplyPlacement(SceneObject& object, const ObjectKeys& own, const Scope& scope,
                                      const Layers& layers) {
    // If neither the object nor a layer sets the tag or the active flag, its setter is not called
    // and the object keeps what it was created with.
    if (const Picked tag = Pick(own.tag, scope, layers, "tag"); tag.value)
        object.SetTag(std::string(Text(*tag.value)));
    if (const Picked active = Pick(own.active, scope, layers, "active"); active.value)
        object.SetActive(Flag(*active.value));
    // Each "transform" is found once for its three vectors; most objects have none at all.
    Layers transforms;
    if (own.transform)
        transforms.push_back({own.transform, std::nullopt, scope});
    // The object's own transform comes first and the layers follow in their order, so that
    // ReadVector can let the last one win. The three vectors are merged one by one: an override
    // with just "position" leaves the prefab's "scale" in force.
    for (const Layer& l : layers)
        if (const MaybeElement over = FindKey(l.spec, "transform"))
            transforms.push_back({over, std::nullopt, l.scope});
    // Also guards ReadVector, which takes the front of this list.
    if (transforms.empty())
        return;
    Transform& t = object.GetTransform();
    Vector3 v;
    if (ReadVector(object, transforms, "position", v))
        t.SetLocalPosition(v);
    if (ReadVector(object, transforms, "rotation", v))
        t.SetLocalEulerAngles(v);
    if (ReadVector(object, transforms, "scale", v))
        t.SetLocalScale(v);
}

bool SceneBuild::Impl::ReadVector(SceneObject& object, const Layers& transforms, const char* key,
                                  Vector3& out) {
    // `transforms` must not be empty. The scope given here is a placeholder that is replaced
    // together with the value.
    Picked p{std::nullopt, transforms.front().scope};
    for (const Layer& t : transforms)
        if (const MaybeElement v = FindKey(t.spec, key))
            p = {v, t.scope};
    if (!p.value)
        return false;
    // A value the direct read cannot take is given to the codec, which either accepts it or words
    // the fault reported below.
    if (ReadDirect(TypeOf<Vector3>(), &out, *p.value))
        return true;
    try {
        FieldCodec<Vector3>::Read(out, ToJson(*p.value), *this);
    } catch (const FieldError& e) {
        Fail(*p.scope.file, Where{&object}, std::string("transform.") + key, e.what());
    }
    return true;
}

void SceneBuild::Impl::AddComponents(SceneObject& object, MaybeElement list, const Scope& scope,
                                     const Layers& layers) {
    // Runs before the test for a missing list, so an override for a class the object lacks is
    // reported even if the object has no components at all.
    for (const Layer& l : layers)
        if (const MaybeElement byClass = FindKey(l.spec, "components"))
            for (const auto& [className, fields] : Members(*byClass))
                if (!HasComponent(list, className))
                    Fail(*l.scope.file, Where{&object}, "overrides.components." + std::string(className),
                         "a component of class '" + std::string(className) + "' on '" + object.Name() +
                             "' in the prefab");
    if (!list)
        return;
    std::vector<std::string_view> classesSeen;
    for (std::size_t i = 0; JsonElement entry : Items(*list))
        AddComponent(object, entry, i++, classesSeen, scope, layers);
}

void SceneBuild::Impl::AddComponent(SceneObject& object, JsonElement entry, std::size_t index,
                                    std::vector<std::string_view>& classesSeen, const Scope& scope,
                                    const Layers& layers) {
    const ComponentEntry read = ReadEntry(object, entry, index, scope);
    // ReadEntry fails on an unknown class, so the pointer is set whenever it returns.
    const ClassInfo& info = *read.info;
    // Overrides reach the first component of their class only.
    const bool firstOfClass =
        std::find(classesSeen.begin(), classesSeen.end(), info.name) == classesSeen.end();
    // Holds views of the names in the registry's ClassInfo, so they do not depend on the entry
    // they came from.
    classesSeen.push_back(info.name);

    Component& component = object.AddComponent(info.create());
    if (read.enabled)
        component.SetEnabled(Flag(*read.enabled));
    // Passing null for a second component of a class keeps the overrides away from it: with two
    // Lights in a prefab, an override for "Light" changes the first and leaves the second as
    // written.
    ReadFields(component, info, FieldValues(read.fields, info.name, scope, firstOfClass ? &layers : nullptr),
               object);
}

SceneBuild::Impl::ComponentEntry SceneBuild::Impl::ReadEntry(const SceneObject& object, JsonElement entry,
                                                             std::size_t index, const Scope& scope) {
    auto at = [index](std::string_view part) {
        return "components[" + std::to_string(index) + "]" + std::string(part);
    };
    // One walk over the keys; of a key written twice the last one counts, as with FindKey.
    MaybeElement type;
    MaybeElement enabled;
    MaybeElement fields;
    // Keeps the first unknown key, to be reported after the type check; an entry that lacks a
    // usable type is reported for that instead.
    std::string_view unknown;
    // An entry that is no object skips the walk, so `type` stays empty and the check after it
    // reports the entry.
    if (entry.is_object())
        for (const auto& [key, value] : Members(entry)) {
            if (key == "type")
                type = value;
            else if (key == "enabled")
                enabled = value;
            else if (key == "fields")
                fields = value;
            else if (unknown.empty())
                unknown = key;
        }
    if (!type || !type->is_string())
        Fail(*scope.file, Where{&object}, at(""),
             "a component {\"type\": \"ClassName\", ...}, got " + Shown(entry));
    if (!unknown.empty())
        Fail(*scope.file, Where{&object}, at("." + std::string(unknown)),
             "one of the keys type, enabled, fields, got unknown key '" + std::string(unknown) + "'");
    const std::string_view typeName = Text(*type);
    const ClassInfo* info = Registry::Global().Find(typeName);
    if (!info)
        Fail(*scope.file, Where{&object}, at(".type"),
             "a registered class, got unknown class '" + std::string(typeName) + "'");
    // A class can be registered without a factory, and AddComponent calls `create` without testing
    // it, so the entry is refused here.
    if (!info->create)
        Fail(*scope.file, Where{&object}, at(".type"),
             "a class scene data can create, got '" + std::string(typeName) +
                 "', which has no default constructor");
    if (enabled && !enabled->is_bool())
        Fail(*scope.file, Where{&object}, at(".enabled"), "true or false, got " + Shown(*enabled));
    if (fields && !fields->is_object())
        Fail(*scope.file, Where{&object}, at(".fields"), "an object of fields, got " + Shown(*fields));
    return {info, enabled, fields};
}

std::vector<SceneBuild::Impl::FieldValue> SceneBuild::Impl::FieldValues(MaybeElement fields,
                                                                        std::string_view className,
                                                                        const Scope& scope,
                                                                        const Layers* layers) {
    // A list searched from the start, which keeps fields in the order they were first written. For
    // {"intensity": 1, "range": 5} with an override {"intensity": 2}, the result is intensity 2
    // with the override's scope, followed by range 5.
    std::vector<FieldValue> values;
    // A field written again, or by a later layer, replaces the earlier value.
    auto set = [&values](std::string_view name, JsonElement value, const Scope& from) {
        const auto same =
            std::find_if(values.begin(), values.end(), [&](const FieldValue& v) { return v.name == name; });
        if (same != values.end())
            *same = {name, value, from};
        else
            values.push_back({name, value, from});
    };
    if (fields) {
        values.reserve(Members(*fields).size());
        for (const auto& [name, value] : Members(*fields))
            set(name, value, scope);
    }
    // Applied after the entry's own fields, from the innermost layer outwards, so the outermost
    // override of a field is the one that remains. A field that appears in an override alone is
    // added at the end.
    if (layers)
        for (const Layer& l : *layers)
            if (const MaybeElement overrides = At(l.spec, "components", className))
                for (const auto& [name, value] : Members(*overrides))
                    set(name, value, l.scope);
    return values;
}

void SceneBuild::Impl::ReadFields(Component& component, const ClassInfo& info,
                                  const std::vector<FieldValue>& values, const SceneObject& object) {
    // The field addresses are worked out from this pointer, which comes from the class's own
    // `self` function rather than from the Component pointer directly.
    void* self = info.self(&component);
    for (const FieldValue& v : values) {
        // Must be set before the lookup and the read: Fail takes the place from it, and DeferRef
        // copies it into a pending reference.
        m_site = {v.scope, &object, &info.name, v.name};
        const FieldInfo* field = info.FindField(v.name);
        if (!field)
            Fail(m_site, "a field of " + info.name + ", got unknown field '" + std::string(v.name) + "'");
        if (field->isStatic)
            Fail(m_site, "a scene field, got static field '" + std::string(v.name) +
                             "', which scene data cannot set");
        // The codec is tried just when the direct read refuses, which spares the plain types an
        // nlohmann value.
        if (ReadDirect(*field->type, field->address(self), v.value))
            continue;
        try {
            field->type->read(field->address(self), ToJson(v.value), *this);
        } catch (const FieldError& e) {
            // A FieldError already says what was expected. Other exceptions, such as those of the
            // JSON library, do not, so the next handler puts the field's type in front of their
            // text.
            Fail(m_site, e.what());
        } catch (const std::exception& e) {
            Fail(m_site, "a " + field->type->name + " value (" + e.what() + ")");
        }
    }
}

void SceneBuild::Impl::BuildChildren(SceneObject& object, MaybeElement children, const Scope& scope,
                                     const Layers& layers) {
    // Overrides name children as the prefab file writes them.
    for (const Layer& l : layers)
        if (const MaybeElement byName = FindKey(l.spec, "children"))
            for (const auto& [childName, spec] : Members(*byName))
                if (!HasChild(children, childName))
                    Fail(*l.scope.file, Where{&object}, "overrides.children." + std::string(childName),
                         "a child named '" + std::string(childName) + "' of '" + object.Name() +
                             "' in the prefab");
    if (!children)
        return;
    for (std::size_t i = 0; JsonElement child : Items(*children)) {
        Layers childLayers;
        // An override is matched by key, so two children written with the same name both receive
        // it. A child without a key gets no layers.
        if (const std::optional<std::string_view> key = ChildKey(child))
            for (const Layer& l : layers)
                if (const MaybeElement spec = At(l.spec, "children", *key)) {
                    // The check of the outer override established just that this value is an
                    // object. Its own keys are checked here, one level of nesting at a time, and a
                    // fault names the file that holds the override.
                    CheckObjectShape(*spec, *l.scope.file, Where{nullptr, &object, child, i}, true);
                    // The layer has no instance name, as the child is not the root of the instance
                    // that wrote it. The override can still rename the child with a "name" of its
                    // own. If the child is an instance too, BuildInstance puts that instance's
                    // layer in front of these.
                    childLayers.push_back({spec, std::nullopt, l.scope});
                }
        BuildNode(child, scope, &object, i++, childLayers);
    }
}

void SceneBuild::Impl::DeferRef(const Json& value, std::function<bool(SceneObject&, const std::string&)> bind,
                                std::string expected) {
    // find() on anything but an object finds nothing.
    const auto path = value.find("ref");
    const auto component = value.find("component");
    const bool hasComponent = component != value.end();
    // The size test refuses extra keys: {"ref": "Bus/Door"} must have one member, and with
    // "component" added exactly two.
    const bool wellFormed = path != value.end() && path->is_string() &&
                            (!hasComponent || component->is_string()) &&
                            value.size() == (hasComponent ? 2u : 1u);
    // Throws a FieldError rather than calling Fail, because it is called from within a codec;
    // ReadFields catches it and adds the file, object and field.
    if (!wellFormed)
        throw FieldError(expected + " written {\"ref\": \"path\"} with an optional \"component\", got " +
                         Shown(value));
    // The target may not exist yet, so the path is stored with its `bind` callback for
    // ResolveRefs.
    m_refs.push_back({path->get<std::string>(), hasComponent ? component->get<std::string>() : std::string(),
                      std::move(bind), std::move(expected), m_site});
}

std::shared_ptr<void> SceneBuild::Impl::Asset(std::string_view kind, const std::string& name) {
    const auto it = m_assets.find(kind);
    if (it == m_assets.end())
        throw FieldError("an asset kind the loader knows, got '" + std::string(kind) + "'");
    // A null result from the resolver means the name is unknown to it and becomes an error, so the
    // caller of Asset does not receive a null pointer.
    if (std::shared_ptr<void> asset = it->second(name))
        return asset;
    throw FieldError("the name of a known " + std::string(kind) + ", got '" + name + "'");
}

void SceneBuild::Impl::ResolveRefs() {
    for (PendingRef& r : m_refs) {
        // Inside a prefab, paths start at the instance root; "." is the root itself.
        SceneObject* base = m_bases[r.site.scope.base];
        // A null base means the reference was written in the scene itself and its path is looked
        // up from the scene root. The special path "." therefore applies just where there is an
        // instance root for it to mean.
        SceneObject* target = !base ? m_scene->Find(r.path) : r.path == "." ? base : base->FindChild(r.path);
        if (!target)
            Fail(r.site, r.expected + ", got '" + r.path + "', which names no object" +
                             (base ? " under the prefab instance '" + base->Path() + "'" : ""));
        // The callback does the type check: it returns false if the target, or the component named
        // in the reference, does not suit the field. The field is therefore filled here, after all
        // the others have been read.
        if (!r.bind(*target, r.component))
            Fail(r.site, r.expected + ", got '" + target->Path() + "'" +
                             (r.component.empty() ? "" : " with component '" + r.component + "'") +
                             ", which holds nothing that fits");
    }
}

} // namespace bg
