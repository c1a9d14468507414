#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"

namespace bg {

class RigidBody;
namespace detail {
struct ColliderProxy;
class PhysicsWorld;
class ShapeBuilder;
} // namespace detail

/// Base of the collider shapes. A collider belongs to the nearest RigidBody on its object or above
/// it; without one it is static, and is re-placed whenever its object moves. Solid colliders push and
/// report OnContact; triggers only report OnTriggerEnter/OnTriggerExit, to the behaviours on both
/// objects and on the body's object. A disabled collider neither triggers nor collides; one that is
/// disabled, deactivated or destroyed while overlapping reports its exits at once.
class Collider : public Component {
public:
    bool isTrigger = false;
    /// A trigger with this false meets only solid colliders, never other triggers: a volume that
    /// waits for a vehicle among many other volumes saves all those pairs. Read with the shape.
    bool meetsTriggers = true;
    /// Offset of the shape in the object's space.
    Vector3 center{0};

    /// The body this collider belongs to (or that carries this trigger); null when static, outside a
    /// world, or before the first fixed step (or query) since it was enabled.
    RigidBody* AttachedBody() const;
    /// Re-reads the shape fields, trigger flags, object's scale and owning body (after a move under another
    /// body). They are read at the first fixed step or query after the collider is enabled, so fields set
    /// right after AddComponent need no call.
    void Rebuild();

    static void Describe(ClassBuilder<Collider>& c);

protected:
    /// Describes the shape in the object's space, before scale.
    virtual void BuildShape(detail::ShapeBuilder& shape) const = 0;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsSystem;
    friend class detail::PhysicsWorld;
    detail::ColliderProxy* m_proxy = nullptr;
};

} // namespace bg
