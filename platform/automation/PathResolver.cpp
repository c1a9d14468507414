/*
 * Turns the text of a console path into the object, component or field it leads to. Text without
 * '@' goes to the engine's scene lookup; otherwise the class name is cut off first, then either an
 * instance is searched for or ResolveField walks the rest and follows a reference to its target.
 * Mistakes in the script are thrown with a column, while things absent from the scene come back as
 * a reason, which callers must test with Found.
 */
#include "platform/automation/PathResolver.h"

#include "platform/automation/ScriptFailure.h"
#include "platform/core/Engine.h"

namespace bg {
namespace {

PathTarget Missing(std::string why) {
    PathTarget target;
    target.missing = std::move(why);
    return target;
}

PathTarget Reached(SceneObject& object, Component* component = nullptr) {
    PathTarget target;
    target.object = &object;
    target.component = component;
    return target;
}

} // namespace

PathTarget PathResolver::Resolve(const ScriptToken& path) const {
    const std::string& text = path.text;
    if (text.empty())
        throw ScriptFailure::BadInput(path.column, "expected a path");
    if (text.front() != '@') {
        SceneObject* object = m_engine.Find(text);
        if (!object)
            return Missing("no object at '" + text + "'");
        return Reached(*object);
    }
    const std::string_view rest = std::string_view(text).substr(1);
    const std::size_t split = rest.find_first_of(".[");
    const ClassInfo& info = Class(rest.substr(0, split), path.column + 1);
    if (split == std::string_view::npos) {
        Component* instance = Instance(info);
        if (!instance)
            return Missing("no " + info.name + " in the scene");
        return Reached(instance->Owner(), instance);
    }
    // Skips the '@', the class name and the dot. For "@Car.speed" at column 5, split is 3 and the
    // field starts at column 10.
    const int fieldColumn = path.column + 2 + static_cast<int>(split);
    if (rest[split] != '.')
        throw ScriptFailure::BadInput(fieldColumn - 1, "expected '.field' after the class name");
    return ResolveField(info, rest.substr(split + 1), path, fieldColumn);
}

// References pass, since their type has a target. When no instance exists the field is never
// located, so even a plain field's path returns as missing here instead of throwing.
PathTarget PathResolver::ResolveObject(const ScriptToken& path) const {
    PathTarget target = Resolve(path);
    if (target.IsPlainField())
        throw ScriptFailure::BadInput(path.column, "'" + path.text + "' names a field, not an object");
    return target;
}

PathTarget PathResolver::ResolveField(const ClassInfo& info, std::string_view fieldPath,
                                      const ScriptToken& path, int column) const {
    const std::string_view firstName = fieldPath.substr(0, fieldPath.find_first_of(".["));
    const FieldInfo* first = info.FindField(firstName);
    if (!first)
        throw ScriptFailure::BadInput(column, info.name + " has no field '" + std::string(firstName) + "'");
    void* self = nullptr;
    // A static field needs no instance, so it resolves with a null self even when the scene has no
    // such component.
    if (!first->isStatic) {
        Component* instance = Instance(info);
        if (!instance)
            return Missing("no " + info.name + " in the scene");
        self = info.self(instance);
    }
    PathTarget target;
    try {
        target.field = LocateField(info, self, fieldPath);
    } catch (const FieldError& e) {
        throw ScriptFailure::BadInput(column, "in '" + path.text + "': expected " + e.what());
    }
    if (!target.field.type->target)
        return target;
    // For an empty reference both `field` and `missing` are set: reading through it fails, yet Set
    // can still assign it.
    Object* referenced = target.field.type->target(target.field.address);
    if (!referenced) {
        target.missing = "'" + path.text + "' is an empty reference";
    } else if (auto* object = dynamic_cast<SceneObject*>(referenced)) {
        target.object = object;
    } else {
        // Whatever is not a SceneObject is taken to be a Component without a check, so reference
        // fields may only lead to these two kinds.
        target.component = static_cast<Component*>(referenced);
        target.object = &target.component->Owner();
    }
    return target;
}

const ClassInfo& PathResolver::Class(std::string_view name, int column) const {
    const ClassInfo* info = m_registry.Find(name);
    if (!info)
        throw ScriptFailure::BadInput(column, "unknown class '" + std::string(name) + "'");
    return *info;
}

// `first` is kept across both scenes: a disabled instance in the active scene loses to a live one
// in the kept scene, and is returned only if neither scene has a live one.
Component* PathResolver::Instance(const ClassInfo& info) const {
    Component* first = nullptr;
    Component* live = nullptr;
    for (Scene* scene : {&m_engine.ActiveScene(), &m_engine.KeptScene()}) {
        scene->Visit([&](SceneObject& object) {
            for (std::size_t i = 0; i < object.ComponentCount() && !live; ++i) {
                Component& c = object.ComponentAt(i);
                if (c.Class() != &info)
                    continue;
                if (c.Enabled() && object.ActiveInHierarchy())
                    live = &c;
                else if (!first)
                    first = &c;
            }
            return !live;
        });
        if (live)
            return live;
    }
    return first;
}

} // namespace bg
