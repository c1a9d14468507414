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

    /// World placement: read all the time, so a fresh one is read in place.
    Vector3 Position() const {
        Refresh();
        return m_worldPosition;
    }
    Quaternion Rotation() const {
        Refresh();
        return m_worldRotation;
    }
    Vector3 LossyScale() const {
        Refresh();
        return m_lossyScale;
    }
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
    /// (physics, renderer) notice moves cheaply. It is this placement's own change count plus its
    /// parent's Version, so the difference between a part's and its ancestor's grows only when
    /// something between them moves.
    std::uint64_t Version() const { return m_versionDirty ? SumVersion() : m_versionSum; }

    SceneObject& Owner() const { return *m_owner; }

private:
    friend class SceneObject;
    friend class Scene;
    void Touch() {
        ++m_version;
        MarkDirty();
    }
    /// After a re-parent: the new chain's sum may be smaller than the old one's, so catch up past
    /// `before` to keep Version growing.
    void TouchPast(std::uint64_t before);
    /// Marks the cached world placement and Version of this object and its descendants stale. A
    /// stale object's descendants are all stale already (a child is made fresh only after its
    /// parent), so the walk stops there and a move costs nothing more until something reads
    /// below it. Version has a flag of its own: physics asks it of many parts whose placement it
    /// then does not need.
    void MarkDirty();
    std::uint64_t SumVersion() const;
    /// Brings the cached world position, rotation and scale up to date from the parent's, fresh
    /// ones first. The matrix waits until asked for: most objects moved by code are read back
    /// (physics, game code) far more often than drawn.
    void Refresh() const {
        if (m_dirty)
            RefreshPose();
    }
    void RefreshPose() const;
    /// Brings the cached world matrix up to date from the parent's.
    void RefreshMatrix() const;

    SceneObject* m_owner;
    Vector3 m_position{0};
    Quaternion m_rotation{1, 0, 0, 0};
    Vector3 m_scale{1};
    std::uint64_t m_version = 0;

    // World placement, valid while !m_dirty; the matrix while !m_matrixDirty; the inverse only once
    // asked for.
    mutable bool m_dirty = true;
    mutable bool m_matrixDirty = true;
    mutable bool m_versionDirty = true;
    mutable bool m_inverseFresh = false;
    mutable std::uint64_t m_versionSum = 0;
    mutable Matrix4 m_world{1};
    mutable Matrix4 m_worldInverse{1};
    mutable Vector3 m_worldPosition{0};
    mutable Quaternion m_worldRotation{1, 0, 0, 0};
    mutable Vector3 m_lossyScale{1};
};

} // namespace bg
