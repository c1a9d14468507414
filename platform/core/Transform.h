#pragma once

#include "platform/core/Math.h"

#include <cstdint>

namespace bg {

class SceneObject;

/// Placement of a scene object: local position, rotation and scale relative to its parent, with
/// the world placement derived through the parent chain.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}

    const Vector3& LocalPosition() const { return m_position; }
    const Quaternion& LocalRotation() const { return m_rotation; }
    const Vector3& LocalScale() const { return m_scale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return ToEulerDegrees(m_rotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    /// World placement.
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& worldPosition);
    void SetRotation(const Quaternion& worldRotation);
    Vector3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    /// World axes of this object (+Z forward, +X right, +Y up).
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

    /// Moves by a world-space offset.
    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    /// Turns about a local axis (degrees), like rotating in self space.
    void RotateLocal(const Vector3& eulerDegrees) {
        SetLocalRotation(m_rotation * EulerDegrees(eulerDegrees));
    }
    /// Turns so that Forward points at `target`, keeping `up` as up where possible.
    void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

    /// Grows whenever this placement or an ancestor's changes, re-parenting included; lets caches
    /// (physics, renderer, the world matrix) notice moves cheaply.
    std::uint64_t Version() const;

    SceneObject& Owner() const { return *m_owner; }

private:
    friend class SceneObject;
    void Touch() {
        ++m_version;
        ++s_changes;
    }
    /// After a re-parent: the new chain's sum may be smaller than the old one's, so catch up past
    /// `before` to keep Version growing.
    void TouchPast(std::uint64_t before);

    SceneObject* m_owner;
    Vector3 m_position{0};
    Quaternion m_rotation{1, 0, 0, 0};
    Vector3 m_scale{1};
    std::uint64_t m_version = 0;
    /// Counts changes to any placement or parent, so that Version() can be remembered until the
    /// next one: static colliders deep in the city are asked every physics step.
    inline static std::uint64_t s_changes = 0;
    mutable std::uint64_t m_versionSum = 0;
    mutable std::uint64_t m_versionSumAt = ~std::uint64_t{0}; ///< s_changes when m_versionSum was made
    mutable Matrix4 m_world{1};
    mutable std::uint64_t m_worldVersion = ~std::uint64_t{0}; ///< Version() m_world was made at
};

} // namespace bg
