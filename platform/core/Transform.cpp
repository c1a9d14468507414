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
    return glm::scale(glm::translate(Matrix4(1), m_position) * glm::mat4_cast(m_rotation), m_scale);
}

Matrix4 Transform::LocalToWorld() const {
    const std::uint64_t version = Version();
    if (version != m_worldVersion) {
        const Transform* parent = ParentOf(*this);
        m_world = parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
        m_worldVersion = version;
    }
    return m_world;
}

Matrix4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vector3 Transform::Position() const {
    const Transform* parent = ParentOf(*this);
    return parent ? parent->TransformPoint(m_position) : m_position;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = ParentOf(*this);
    return parent ? parent->Rotation() * m_rotation : m_rotation;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = ParentOf(*this);
    return parent ? parent->LossyScale() * m_scale : m_scale;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    const Transform* parent = ParentOf(*this);
    SetLocalPosition(parent ? parent->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    const Transform* parent = ParentOf(*this);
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
    if (glm::length(dir) < 1e-6f)
        return;
    const Vector3 f = glm::normalize(dir);
    const Vector3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? Vector3(0, 0, 1) : up;
    // quatLookAtLH points +Z at the target, which is this engine's forward.
    SetRotation(glm::quatLookAtLH(f, u));
}

void Transform::TouchPast(std::uint64_t before) {
    ++s_changes; // the parent changed: remembered sums down this branch are stale
    const std::uint64_t now = Version();
    m_version += now > before ? 1 : before - now + 1;
    ++s_changes;
}

std::uint64_t Transform::Version() const {
    if (m_versionSumAt != s_changes) {
        const Transform* parent = ParentOf(*this);
        m_versionSum = parent ? m_version + parent->Version() : m_version;
        m_versionSumAt = s_changes;
    }
    return m_versionSum;
}

} // namespace bg
