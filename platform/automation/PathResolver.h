#pragma once

#include "platform/automation/ScriptTokenizer.h"
#include "platform/core/Registry.h"

#include <string>

namespace bg {

class Engine;

/// Where a console path leads.
struct PathTarget {
    SceneObject* object = nullptr;  ///< the object reached (for a component: its owner)
    Component* component = nullptr; ///< the class instance or referenced component reached, if any
    FieldLocation field;            ///< set when the path names a registered field
    std::string missing;            ///< why the path leads nowhere now; "" when it was found

    bool Found() const { return missing.empty(); }
    /// True when the path names a field that is not a reference (a number, a string, a list...).
    bool IsPlainField() const { return field.type && !field.type->target; }
    /// The T reached, or the first T on the object reached, or null.
    template <typename T> T* Find() const {
        if (auto* t = dynamic_cast<T*>(component))
            return t;
        return object ? object->GetComponent<T>() : nullptr;
    }
};

/// Resolves console paths: a scene path ("Canvas/MainMenu/Play", the active scene first, then the
/// kept one) or a registry path ("@Class", "@Class.field[2].sub", statics as "@MM_.levelNo").
/// A field holding a reference leads on to its target.
class PathResolver {
public:
    explicit PathResolver(Engine& engine, const Registry& registry = Registry::Global())
        : m_engine(engine), m_registry(registry) {}

    /// Throws ScriptFailure (bad input) for a malformed path or an unknown class or field; what is
    /// absent from the game right now comes back in `missing`.
    PathTarget Resolve(const ScriptToken& path) const;
    /// Resolve for commands that need an object or component: a path naming a plain field throws
    /// ScriptFailure (bad input).
    PathTarget ResolveObject(const ScriptToken& path) const;
    /// The registered class named by `name`; throws ScriptFailure (bad input) at `column`.
    const ClassInfo& Class(std::string_view name, int column) const;
    /// The one live instance of a class: the first enabled one on an active object, else the first
    /// there is (active scene before kept scene), else null.
    Component* Instance(const ClassInfo& info) const;

private:
    PathTarget ResolveField(const ClassInfo& info, std::string_view fieldPath, const ScriptToken& path,
                            int column) const;

    Engine& m_engine;
    const Registry& m_registry;
};

} // namespace bg
