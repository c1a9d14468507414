#include "platform/anim/Pose.h"

namespace bg {

namespace {

// EulerDegrees without the sines and cosines of the zero angles (most turns are about one axis):
// a turn by zero is exactly no turn, so the product is the same.
Quaternion Turned(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    Quaternion q(1, 0, 0, 0);
    if (r.y != 0)
        q = glm::angleAxis(r.y, Vector3(0, 1, 0));
    if (r.x != 0)
        q = q * glm::angleAxis(r.x, Vector3(1, 0, 0));
    if (r.z != 0)
        q = q * glm::angleAxis(r.z, Vector3(0, 0, 1));
    return q;
}

} // namespace

PartOffset& Pose::At(std::string_view part) {
    for (auto& [name, offset] : m_parts)
        if (name == part)
            return offset;
    return m_parts.emplace_back(std::string(part), PartOffset{}).second;
}

Pose& Pose::Turn(std::string_view part, const Vector3& eulerDegrees) {
    PartOffset& o = At(part);
    o.turn = o.turn * Turned(eulerDegrees);
    return *this;
}

Pose& Pose::Move(std::string_view part, const Vector3& offset) {
    At(part).move += offset;
    return *this;
}

Pose& Pose::Scale(std::string_view part, const Vector3& factor) {
    At(part).scale *= factor;
    return *this;
}

Pose& Pose::Tilt(std::string_view part, const Vector3& eulerDegrees, const Vector3& pivot) {
    PartOffset& o = At(part);
    o.tilt = EulerDegrees(eulerDegrees);
    o.pivot = pivot;
    return *this;
}

Pose& Pose::Fade(std::string_view part, float alpha) {
    At(part).alpha *= alpha;
    return *this;
}

const PartOffset* Pose::Find(std::string_view part) const {
    for (const auto& [name, offset] : m_parts)
        if (name == part)
            return &offset;
    return nullptr;
}

Pose Pose::Blend(const Pose& from, const Pose& to, float weight) {
    static const PartOffset kRest;
    Pose out;
    auto blend = [&](const std::string& name) {
        const PartOffset* a = from.Find(name);
        const PartOffset* b = to.Find(name);
        const PartOffset& x = a ? *a : kRest;
        const PartOffset& y = b ? *b : kRest;
        PartOffset& o = out.At(name);
        o.move = glm::mix(x.move, y.move, weight);
        o.turn = glm::slerp(x.turn, y.turn, weight);
        o.scale = glm::mix(x.scale, y.scale, weight);
        o.tilt = glm::slerp(x.tilt, y.tilt, weight);
        // A side at rest has no pivot of its own; it must not drag the other's.
        o.pivot = glm::mix(a ? x.pivot : y.pivot, b ? y.pivot : x.pivot, weight);
        o.alpha = glm::mix(x.alpha, y.alpha, weight);
    };
    for (const auto& part : from.m_parts)
        blend(part.first);
    for (const auto& part : to.m_parts)
        if (!from.Find(part.first))
            blend(part.first);
    return out;
}

} // namespace bg
