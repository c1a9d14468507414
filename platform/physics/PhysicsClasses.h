#pragma once

namespace bg {
class Registry;
/// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.
void RegisterPhysicsClasses(Registry& registry);
} // namespace bg
