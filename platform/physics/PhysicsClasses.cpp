/*
 * Adds the physics components to the registry, each under a string equal to its class name; the
 * abstract Collider base gets no entry of its own.
 */
#include "platform/physics/PhysicsClasses.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace bg {

void RegisterPhysicsClasses(Registry& registry) {
    registry.Add<RigidBody>("RigidBody");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
}

} // namespace bg
