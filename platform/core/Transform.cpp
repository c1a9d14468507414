/*
 * Stores the local placement and derives the world one lazily through the parent chain. Setters
 * change local values and mark this object and its descendants stale; getters later refresh the
 * pose, matrix, inverse or version sum, each under its own flag, after the parent's. World setters
 * convert into the parent's space and then go through the local setters, so all changes take the
 * same path.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace bg {
namespace {
const Transform* ParentOf(const Transform& t) {
    const SceneObject* p = t.Owner().Parent();
    return p ? &p->GetTransform() : nullptr;
}
} // namespace

void Transform::SetLocalPosition(const Vector3& p) {
    m_position = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    m_rotation = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    m_scale = s;
    Touch();
}

Matrix4 Transform::LocalMatrix() const {
    // translate * rotate * scale, built directly: the same numbers without two matrix products.
    Matrix4 m(glm::mat3_cast(m_rotation));
    // Scaling the columns applies the scale before the rotation, as the product would.
    m[0] *= m_scale.x;
    m[1] *= m_scale.y;
    m[2] *= m_scale.z;
    m[3] = Vector4(m_position, 1);
    return m;
}

Matrix4 Transform::LocalToWorld() const {
    RefreshMatrix();
    return m_world;
}

Matrix4 Transform::WorldToLocal() const {
    RefreshMatrix();
    if (!m_inverseFresh) {
        m_worldInverse = glm::inverse(m_world);
        m_inverseFresh = true;
    }
    return m_worldInverse;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    const Transform* parent = ParentOf(*this);
    SetLocalPosition(parent ? parent->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    const Transform* parent = ParentOf(*this);
    // Removes the parent's turn from the left: with the parent at 90 degrees about Y and 120
    // wanted, the local rotation becomes 30.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorld() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocal() * Vector4(world, 1));
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 dir = target - Position();
    // A target at this object's own position gives no direction to normalize, so the rotation
    // stays as it is.
    if (glm::length(dir) < 1e-6f)
        return;
    const Vector3 f = glm::normalize(dir);
    // When the view runs almost along `up`, the two cannot span a basis, so world Z stands in as
    // the up direction.
    const Vector3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? Vector3(0, 0, 1) : up;
    // quatLookAtLH points +Z at the target, which is this engine's forward.
    SetRotation(glm::quatLookAtLH(f, u));
}

void Transform::TouchPast(std::uint64_t before) {
    MarkDirty(); // the parent changed
    const std::uint64_t now = Version();
    // Lands at least one past the old value: with `before` 10 and a new sum of 4, 7 is added to
    // give 11; with a new sum of 12, 1 is added to give 13.
    m_version += now > before ? 1 : before - now + 1;
    // Reading Version() above cleared the version flag and cached the sum from before the
    // increase, so it must be marked stale again.
    MarkDirty();
}

void Transform::MarkDirty() {
    // All three flags must be set before stopping, because each is cleared by a different read and
    // a descendant may be fresh in just one of them.
    if (m_dirty && m_matrixDirty && m_versionDirty)
        return;
    m_dirty = true;
    m_matrixDirty = true;
    m_versionDirty = true;
    m_inverseFresh = false;
    const SceneObject& owner = Owner();
    for (std::size_t i = 0; i < owner.ChildCount(); ++i)
        owner.Child(i).GetTransform().MarkDirty();
}

void Transform::RefreshPose() const {
    if (const Transform* parent = ParentOf(*this)) {
        parent->Refresh();
        // Refreshing the parent's pose does not bring its own matrix up to date, and m_world is
        // read directly below.
        parent->RefreshMatrix();
        // The last column of parent * LocalMatrix(), summed in the same order, so the same numbers.
        const Matrix4& p = parent->m_world;
        m_worldPosition = Vector3(p[0]) * m_position.x + Vector3(p[1]) * m_position.y +
                          Vector3(p[2]) * m_position.z + Vector3(p[3]);
        m_worldRotation = parent->m_worldRotation * m_rotation;
        m_lossyScale = parent->m_lossyScale * m_scale;
    } else {
        m_worldPosition = m_position;
        m_worldRotation = m_rotation;
        m_lossyScale = m_scale;
    }
    m_dirty = false;
}

void Transform::RefreshMatrix() const {
    if (!m_matrixDirty)
        return;
    if (const Transform* parent = ParentOf(*this)) {
        parent->RefreshMatrix();
        m_world = parent->m_world * LocalMatrix();
    } else {
        m_world = LocalMatrix();
    }
    m_matrixDirty = false;
}

std::uint64_t Transform::SumVersion() const {
    const Transform* parent = ParentOf(*this);
    // An own count of 3 under a parent Version of 5 gives 8.
    m_versionSum = parent ? parent->Version() + m_version : m_version;
    m_versionDirty = false;
    return m_versionSum;
}

} // namespace bg
