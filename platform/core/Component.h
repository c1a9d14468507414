#pragma once

#include "platform/core/Object.h"

#include <string>

namespace bg {

class SceneObject;
class Transform;
struct ClassInfo;

/// Anything attached to a scene object: colliders, bodies, renderers, UI elements, behaviours.
/// Owned by its object. The lifecycle it takes part in is documented in Behaviour.h.
class Component : public Object {
public:
    SceneObject& Owner() const { return *m_owner; }
    Transform& GetTransform() const;

    /// Whether the component takes part while its object is active (a disabled collider neither
    /// triggers nor collides, a disabled behaviour gets no hooks).
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy and created.
    bool IsLive() const { return m_live; }
    bool IsCreated() const { return m_created; }

    /// The registered class of this component, or null for an unregistered type.
    const ClassInfo* Class() const;
    /// The registered class name, else the C++ type name.
    std::string ClassName() const;

protected:
    Component() = default;

    /// Lifecycle hooks shared by every component (see Behaviour.h for the full table).
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class Lifecycle;

    SceneObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_live = false;
    bool m_destroyPending = false;
};

} // namespace bg
