#include "platform/scene/SceneBuild.h"

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/scene/AssetFile.h"

#include <algorithm>
#include <array>

namespace bg {
namespace {

const Json* Find(const Json* object, std::string_view key) {
    if (!object || !object->is_object())
        return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// `key` inside `object`, or inside its `section` member when one is named.
const Json* At(const Json* object, std::string_view section, std::string_view key) {
    return Find(section.empty() ? object : Find(object, section), key);
}

const std::string& Text(const Json& v) {
    return v.get_ref<const std::string&>();
}

// A short quote of a value for messages.
std::string Shown(const Json& v) {
    constexpr std::size_t kLongest = 60;
    std::string text = v.dump();
    return text.size() > kLongest ? text.substr(0, kLongest) + "..." : text;
}

bool IsObjectOfObjects(const Json& v) {
    return v.is_object() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_object(); });
}

bool IsTransform(const Json& v) {
    if (!v.is_object())
        return false;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale")
            return false;
    return true;
}

// What each key of an object (or of an override, where lists become maps by name) must hold.
struct KeyRule {
    std::string_view key;
    bool (*fits)(const Json& v, bool isOverride);
    const char* expected;
};
constexpr std::array kObjectRules{
    KeyRule{"name", [](const Json& v, bool) { return v.is_string(); }, "a string"},
    KeyRule{"tag", [](const Json& v, bool) { return v.is_string(); }, "a string"},
    KeyRule{"active", [](const Json& v, bool) { return v.is_boolean(); }, "true or false"},
    KeyRule{"transform", [](const Json& v, bool) { return IsTransform(v); },
            "an object with \"position\", \"rotation\" and \"scale\" only"},
    KeyRule{"components", [](const Json& v, bool o) { return o ? IsObjectOfObjects(v) : v.is_array(); },
            "a list of components (in overrides: an object of fields by class name)"},
    KeyRule{"children", [](const Json& v, bool o) { return o ? IsObjectOfObjects(v) : v.is_array(); },
            "a list of objects (in overrides: an object of overrides by child name)"},
};
constexpr const char* kObjectKeys = "name, tag, active, transform, components, children";

// The name an override uses for a child: its name as written, or for an unnamed prefab instance
// the prefab's name.
const Json* ChildKey(const Json& child) {
    if (const Json* name = Find(&child, "name"); name && name->is_string())
        return name;
    if (const Json* prefab = Find(&child, "prefab"); prefab && prefab->is_string())
        return prefab;
    return nullptr;
}

bool HasChild(const Json* children, const std::string& key) {
    return children && std::any_of(children->begin(), children->end(), [&](const Json& c) {
               const Json* k = ChildKey(c);
               return k && Text(*k) == key;
           });
}

bool HasComponent(const Json* components, const std::string& type) {
    return components && std::any_of(components->begin(), components->end(), [&](const Json& c) {
               const Json* t = Find(&c, "type");
               return t && t->is_string() && Text(*t) == type;
           });
}

bool FirstOfType(const Json& components, std::size_t index) {
    const Json& type = components[index]["type"];
    for (std::size_t i = 0; i < index; ++i)
        if (components[i]["type"] == type)
            return false;
    return true;
}

} // namespace

SceneBuild::Failure::Failure(SceneLoadError error)
    : std::runtime_error(error.Describe()), m_error(std::move(error)) {}

SceneBuild::SceneBuild(std::filesystem::path prefabDir, const AssetResolvers& assets)
    : m_prefabDir(std::move(prefabDir)), m_assets(assets) {}

std::string SceneBuild::Where::Path() const {
    if (object)
        return object->Path();
    if (!node && !parent)
        return "";
    const Json* key = node ? ChildKey(*node) : nullptr;
    const std::string own = key ? Text(*key) : "[" + std::to_string(index) + "]";
    return parent ? parent->Path() + "/" + own : own;
}

void SceneBuild::Fail(const std::string& file, const Where& where, std::string field, std::string message) {
    throw Failure({file, where.Path(), std::move(field), std::move(message)});
}

void SceneBuild::Fail(const FieldSite& site, std::string message) {
    Fail(*site.scope.file, Where{site.object}, *site.className + "." + *site.fieldName, std::move(message));
}

void SceneBuild::Run(const std::string& file, const Json& document, Scene& scene) {
    m_scene = &scene;
    const Json* objects = Find(&document, "objects");
    if (!document.is_object() || document.size() != (objects ? 1u : 0u))
        Fail(file, {}, "", "a scene {\"objects\": [...]}, got " + Shown(document));
    if (objects && !objects->is_array())
        Fail(file, {}, "objects", "a list of objects, got " + JsonKind(*objects));
    const Scope root{&file, 0};
    for (std::size_t i = 0; objects && i < objects->size(); ++i)
        BuildNode((*objects)[i], root, nullptr, i, {});
    ResolveRefs();
}

void SceneBuild::CheckObjectShape(const Json& object, const std::string& file, const Where& where,
                                  bool isOverride) {
    const std::string prefix = isOverride ? "overrides." : "";
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto rule = std::find_if(kObjectRules.begin(), kObjectRules.end(),
                                       [&](const KeyRule& r) { return r.key == it.key(); });
        if (rule == kObjectRules.end())
            Fail(file, where, prefix + it.key(),
                 std::string("one of the keys ") + kObjectKeys + ", got unknown key '" + it.key() + "'");
        if (!rule->fits(*it, isOverride))
            Fail(file, where, prefix + it.key(), std::string(rule->expected) + ", got " + Shown(*it));
    }
}

SceneBuild::Picked SceneBuild::Pick(const Json& node, const Scope& scope, const Layers& layers,
                                    std::string_view section, std::string_view key) {
    Picked p{At(&node, section, key), scope};
    for (const Layer& l : layers)
        if (const Json* v = At(l.spec, section, key))
            p = {v, l.scope};
    return p;
}

SceneBuild::Picked SceneBuild::PickName(const Json& node, const Scope& scope, const Layers& layers) {
    Picked p{Find(&node, "name"), scope};
    for (const Layer& l : layers) {
        if (l.name)
            p = {l.name, l.scope};
        if (const Json* v = Find(l.spec, "name"))
            p = {v, l.scope};
    }
    return p;
}

void SceneBuild::BuildNode(const Json& node, const Scope& scope, SceneObject* parent, std::size_t index,
                           const Layers& layers) {
    const Where where{nullptr, parent, &node, index};
    if (!node.is_object())
        Fail(*scope.file, where, "", "an object, got " + Shown(node));
    if (node.contains("prefab"))
        return BuildInstance(node, scope, parent, index, layers);
    CheckObjectShape(node, *scope.file, where, false);
    if (!node.contains("name"))
        Fail(*scope.file, where, "name", "a name for every object");

    SceneObject& object = m_scene->CreateObject(Text(*PickName(node, scope, layers).value), parent);
    for (std::size_t base : m_basesToFill)
        m_bases[base] = &object;
    m_basesToFill.clear();
    ApplyPlacement(object, node, scope, layers);
    AddComponents(object, node, scope, layers);
    BuildChildren(object, node, scope, layers);
}

void SceneBuild::BuildInstance(const Json& node, const Scope& scope, SceneObject* parent, std::size_t index,
                               const Layers& layers) {
    const Where where{nullptr, parent, &node, index};
    for (auto it = node.begin(); it != node.end(); ++it)
        if (it.key() != "prefab" && it.key() != "name" && it.key() != "overrides")
            Fail(*scope.file, where, it.key(),
                 "one of the keys prefab, name, overrides, got unknown key '" + it.key() + "'");
    const Json& prefab = node["prefab"];
    if (!prefab.is_string())
        Fail(*scope.file, where, "prefab", "a prefab name, got " + Shown(prefab));
    const Json* name = Find(&node, "name");
    if (name && !name->is_string())
        Fail(*scope.file, where, "name", "a string, got " + Shown(*name));
    const Json* overrides = Find(&node, "overrides");
    if (overrides && !overrides->is_object())
        Fail(*scope.file, where, "overrides", "an object, got " + Shown(*overrides));
    if (overrides)
        CheckObjectShape(*overrides, *scope.file, where, true);

    const std::string& prefabName = Text(prefab);
    if (const auto open = std::find(m_prefabStack.begin(), m_prefabStack.end(), prefabName);
        open != m_prefabStack.end()) {
        std::string cycle;
        for (auto it = open; it != m_prefabStack.end(); ++it)
            cycle += *it + " -> ";
        Fail(*scope.file, where, "prefab",
             "a prefab that does not contain itself, got the cycle " + cycle + prefabName);
    }
    const Prefab& loaded = LoadPrefab(prefabName, scope, where);

    Layers inner{Layer{overrides, name ? name : &prefab, scope}};
    inner.insert(inner.end(), layers.begin(), layers.end());
    m_basesToFill.push_back(m_bases.size());
    m_bases.push_back(nullptr);
    m_prefabStack.push_back(prefabName);
    BuildNode(loaded.document["object"], Scope{&loaded.file, m_basesToFill.back()}, parent, index, inner);
    m_prefabStack.pop_back();
}

const SceneBuild::Prefab& SceneBuild::LoadPrefab(const std::string& name, const Scope& scope,
                                                 const Where& where) {
    if (const auto it = m_prefabs.find(name); it != m_prefabs.end())
        return it->second;
    if (!IsAssetName(name))
        Fail(*scope.file, where, "prefab", "a prefab name, got '" + name + "'");
    std::string file = (m_prefabDir / (name + ".json")).string();
    if (!std::filesystem::exists(file))
        Fail(*scope.file, where, "prefab", "a prefab named '" + name + "', but there is no file " + file);
    SceneLoadError error;
    std::optional<Json> document = ReadJsonFile(file, error);
    if (!document)
        throw Failure(std::move(error));
    const Json* root = Find(&*document, "object");
    if (!root || !root->is_object() || document->size() != 1)
        Fail(file, {}, "", "a prefab {\"object\": {...}}, got " + Shown(*document));
    return m_prefabs.emplace(name, Prefab{std::move(file), std::move(*document)}).first->second;
}

void SceneBuild::ApplyPlacement(SceneObject& object, const Json& node, const Scope& scope,
                                const Layers& layers) {
    if (const Picked tag = Pick(node, scope, layers, "", "tag"); tag.value)
        object.SetTag(Text(*tag.value));
    if (const Picked active = Pick(node, scope, layers, "", "active"); active.value)
        object.SetActive(active.value->get<bool>());
    Transform& t = object.GetTransform();
    Vector3 v;
    if (ReadVector(object, node, scope, layers, "position", v))
        t.SetLocalPosition(v);
    if (ReadVector(object, node, scope, layers, "rotation", v))
        t.SetLocalEulerAngles(v);
    if (ReadVector(object, node, scope, layers, "scale", v))
        t.SetLocalScale(v);
}

bool SceneBuild::ReadVector(SceneObject& object, const Json& node, const Scope& scope, const Layers& layers,
                            const char* key, Vector3& out) {
    const Picked p = Pick(node, scope, layers, "transform", key);
    if (!p.value)
        return false;
    try {
        FieldCodec<Vector3>::Read(out, *p.value, *this);
    } catch (const FieldError& e) {
        Fail(*p.scope.file, Where{&object}, std::string("transform.") + key, e.what());
    }
    return true;
}

void SceneBuild::AddComponents(SceneObject& object, const Json& node, const Scope& scope,
                               const Layers& layers) {
    const Json* list = Find(&node, "components");
    for (const Layer& l : layers)
        if (const Json* byClass = Find(l.spec, "components"))
            for (auto it = byClass->begin(); it != byClass->end(); ++it)
                if (!HasComponent(list, it.key()))
                    Fail(*l.scope.file, Where{&object}, "overrides.components." + it.key(),
                         "a component of class '" + it.key() + "' on '" + object.Name() + "' in the prefab");
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        auto at = [i](std::string_view part) {
            return "components[" + std::to_string(i) + "]" + std::string(part);
        };
        const Json* type = Find(&entry, "type");
        if (!type || !type->is_string())
            Fail(*scope.file, Where{&object}, at(""),
                 "a component {\"type\": \"ClassName\", ...}, got " + Shown(entry));
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Fail(*scope.file, Where{&object}, at("." + it.key()),
                     "one of the keys type, enabled, fields, got unknown key '" + it.key() + "'");
        const ClassInfo* info = Registry::Global().Find(Text(*type));
        if (!info)
            Fail(*scope.file, Where{&object}, at(".type"),
                 "a registered class, got unknown class '" + Text(*type) + "'");
        if (!info->create)
            Fail(*scope.file, Where{&object}, at(".type"),
                 "a class scene data can create, got '" + Text(*type) +
                     "', which has no default constructor");
        const Json* enabled = Find(&entry, "enabled");
        if (enabled && !enabled->is_boolean())
            Fail(*scope.file, Where{&object}, at(".enabled"), "true or false, got " + Shown(*enabled));
        const Json* fields = Find(&entry, "fields");
        if (fields && !fields->is_object())
            Fail(*scope.file, Where{&object}, at(".fields"), "an object of fields, got " + Shown(*fields));

        Component& component = object.AddComponent(info->create());
        if (enabled)
            component.SetEnabled(enabled->get<bool>());
        std::vector<FieldValue> values;
        if (fields)
            for (auto it = fields->begin(); it != fields->end(); ++it)
                values.push_back({&it.key(), {&*it, scope}});
        // Overrides reach the first component of their class only; a later layer replaces a value.
        if (FirstOfType(*list, i))
            for (const Layer& l : layers)
                if (const Json* set = At(l.spec, "components", Text(*type)))
                    for (auto it = set->begin(); it != set->end(); ++it) {
                        const auto same =
                            std::find_if(values.begin(), values.end(),
                                         [&](const FieldValue& v) { return *v.name == it.key(); });
                        if (same != values.end())
                            same->picked = {&*it, l.scope};
                        else
                            values.push_back({&it.key(), {&*it, l.scope}});
                    }
        ReadFields(component, *info, values, object);
    }
}

void SceneBuild::ReadFields(Component& component, const ClassInfo& info,
                            const std::vector<FieldValue>& values, const SceneObject& object) {
    void* self = info.self(&component);
    for (const FieldValue& v : values) {
        m_site = {v.picked.scope, &object, &info.name, v.name};
        const FieldInfo* field = info.FindField(*v.name);
        if (!field)
            Fail(m_site, "a field of " + info.name + ", got unknown field '" + *v.name + "'");
        if (field->isStatic)
            Fail(m_site, "a scene field, got static field '" + *v.name + "', which scene data cannot set");
        try {
            field->type->read(field->address(self), *v.picked.value, *this);
        } catch (const FieldError& e) {
            Fail(m_site, e.what());
        } catch (const std::exception& e) {
            Fail(m_site, "a " + field->type->name + " value (" + e.what() + ")");
        }
    }
}

void SceneBuild::BuildChildren(SceneObject& object, const Json& node, const Scope& scope,
                               const Layers& layers) {
    const Json* children = Find(&node, "children");
    // Overrides name children as the prefab file writes them.
    for (const Layer& l : layers)
        if (const Json* byName = Find(l.spec, "children"))
            for (auto it = byName->begin(); it != byName->end(); ++it)
                if (!HasChild(children, it.key()))
                    Fail(*l.scope.file, Where{&object}, "overrides.children." + it.key(),
                         "a child named '" + it.key() + "' of '" + object.Name() + "' in the prefab");
    for (std::size_t i = 0; children && i < children->size(); ++i) {
        const Json& child = (*children)[i];
        Layers childLayers;
        if (const Json* key = ChildKey(child))
            for (const Layer& l : layers)
                if (const Json* spec = At(l.spec, "children", Text(*key))) {
                    CheckObjectShape(*spec, *l.scope.file, Where{nullptr, &object, &child, i}, true);
                    childLayers.push_back({spec, nullptr, l.scope});
                }
        BuildNode(child, scope, &object, i, childLayers);
    }
}

void SceneBuild::DeferRef(const Json& value, std::function<bool(SceneObject&, const std::string&)> bind,
                          std::string expected) {
    const Json* path = Find(&value, "ref");
    const Json* component = Find(&value, "component");
    const bool wellFormed = path && path->is_string() && (!component || component->is_string()) &&
                            value.size() == (component ? 2u : 1u);
    if (!wellFormed)
        throw FieldError(expected + " written {\"ref\": \"path\"} with an optional \"component\", got " +
                         Shown(value));
    m_refs.push_back({&Text(*path), component ? &Text(*component) : nullptr, std::move(bind),
                      std::move(expected), m_site});
}

std::shared_ptr<void> SceneBuild::Asset(std::string_view kind, const std::string& name) {
    const auto it = m_assets.find(kind);
    if (it == m_assets.end())
        throw FieldError("an asset kind the loader knows, got '" + std::string(kind) + "'");
    if (std::shared_ptr<void> asset = it->second(name))
        return asset;
    throw FieldError("the name of a known " + std::string(kind) + ", got '" + name + "'");
}

void SceneBuild::ResolveRefs() {
    static const std::string kAnyComponent;
    for (PendingRef& r : m_refs) {
        // Inside a prefab, paths start at the instance root; "." is the root itself.
        SceneObject* base = m_bases[r.site.scope.base];
        SceneObject* target = !base            ? m_scene->Find(*r.path)
                              : *r.path == "." ? base
                                               : base->FindChild(*r.path);
        if (!target)
            Fail(r.site, r.expected + ", got '" + *r.path + "', which names no object" +
                             (base ? " under the prefab instance '" + base->Path() + "'" : ""));
        const std::string& component = r.component ? *r.component : kAnyComponent;
        if (!r.bind(*target, component))
            Fail(r.site, r.expected + ", got '" + target->Path() + "'" +
                             (component.empty() ? "" : " with component '" + component + "'") +
                             ", which holds nothing that fits");
    }
}

} // namespace bg
