#pragma once
// Private to platform/physics and platform/vehicle: conversions between the engine's maths types and
// Bullet's, and the collision groups every object is added with.

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

#include <btBulletDynamicsCommon.h>

namespace bg::detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
/// World position and rotation of an object (scale is baked into shapes instead).
inline btTransform WorldPose(const SceneObject& object) {
    const Transform& t = object.GetTransform();
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// Bullet's defaults put kinematic bodies and plain collision objects in its static group, so
// kinematic-vs-static and trigger-vs-static pairs never form; every object gets these instead.
namespace group {
inline constexpr int kStatic = 1 << 1;
inline constexpr int kDynamic = 1 << 2;
inline constexpr int kKinematic = 1 << 3;
inline constexpr int kStaticTrigger = 1 << 4;
/// Triggers carried by a body.
inline constexpr int kMovingTrigger = 1 << 5;
/// Bodiless triggers moved by code.
inline constexpr int kMovedTrigger = 1 << 6;
inline constexpr int kSolid = kStatic | kDynamic | kKinematic;
inline constexpr int kTrigger = kStaticTrigger | kMovingTrigger | kMovedTrigger;

/// Who each group pairs with. Triggers never pair with static solids (a trigger touching the ground
/// costs half a step more), static triggers never with each other, kinematic bodies with triggers.
/// Two bodiless triggers never meet either, moved or not: crowds of walkers, each with its own
/// volumes, would otherwise pair with one another all the time.
inline constexpr int MaskOf(int g) {
    switch (g) {
    case kStatic:
        return kDynamic;
    case kDynamic:
        return kSolid | kTrigger;
    case kKinematic:
        return kDynamic | kTrigger;
    case kStaticTrigger:
        return kDynamic | kKinematic | kMovingTrigger | kMovedTrigger;
    case kMovedTrigger:
        return kDynamic | kKinematic | kStaticTrigger | kMovingTrigger;
    default:
        return kDynamic | kKinematic | kTrigger;
    }
}
} // namespace group

} // namespace bg::detail
