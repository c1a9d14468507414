/*
 * Builds a JSON snapshot of the game by reading the engine's scenes, the class registry, the clock
 * and the preference store. Capture gathers the parts, and the object trees are written by
 * recursion from each scene's roots down.
 */
#include "platform/automation/StateDump.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/store/PreferenceStore.h"

namespace bg {
namespace {

Json DumpComponent(Component& component) {
    Json out{{"class", component.ClassName()}, {"enabled", component.Enabled()}};
    // A component without class information gets no "fields" key at all, so readers must allow for
    // its absence.
    if (const ClassInfo* info = component.Class())
        detail::WriteRecord(*info, info->self(&component), out["fields"]);
    return out;
}

Json DumpObject(const SceneObject& object) {
    // Starting from an explicit array makes an object without components or children show []
    // rather than null.
    Json components = Json::array();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        components.push_back(DumpComponent(object.ComponentAt(i)));
    Json children = Json::array();
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        children.push_back(DumpObject(object.Child(i)));
    // The nested braces become a JSON object only because each element is a pair starting with a
    // string; one element of another shape would turn the whole result into an array.
    return {{"name", object.Name()},
            {"tag", object.Tag()},
            {"activeSelf", object.ActiveSelf()},
            {"active", object.ActiveInHierarchy()},
            {"components", components},
            {"children", children}};
}

Json DumpRoots(const Scene& scene) {
    Json roots = Json::array();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        roots.push_back(DumpObject(scene.Root(i)));
    return roots;
}

Json DumpStatics(const Registry& registry) {
    Json out = Json::object();
    for (const auto& info : registry.Classes())
        for (const FieldInfo& f : info->fields)
            if (f.isStatic)
                f.type->write(f.address(nullptr), out[info->name][f.name]);
    return out;
}

Json DumpPreferences() {
    Json out = Json::object();
    // Keeps the stored kind visible: an integer preference appears as 5, a text one as "5".
    for (const PreferenceEntry& e : PreferenceStore::Current().Entries())
        out[e.key] = e.isInt ? Json(e.intValue) : Json(e.text);
    return out;
}

} // namespace

Json StateDump::Capture(Engine& engine, const Registry& registry) {
    Scene& active = engine.ActiveScene();
    return {{"scene", active.Name()},
            {"buildIndex", active.BuildIndex()},
            {"frame", Time::FrameCount()},
            {"time", Time::TimeSinceStart()},
            {"realtime", Time::RealtimeSinceStart()},
            {"timeScale", Time::TimeScale()},
            {"objects", DumpRoots(active)},
            {"kept", DumpRoots(engine.KeptScene())},
            {"statics", DumpStatics(registry)},
            {"preferences", DumpPreferences()}};
}

} // namespace bg
