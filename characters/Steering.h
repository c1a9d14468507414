#pragma once
// Small placement helpers shared by the figures and cars that steer themselves.

#include "platform/core/Math.h"

#include <optional>

/// The orientation whose forward (+Z) points along `direction` with `up` as up; none for a zero
/// direction. An up parallel to the direction is replaced by +Z, as Transform::LookAt does.
std::optional<bg::Quaternion> LookRotation(const bg::Vector3& direction, const bg::Vector3& up);

/// `from` moved straight toward `to` by at most `maxStep`; exactly `to` when it is that close.
bg::Vector3 MoveTowards(const bg::Vector3& from, const bg::Vector3& to, float maxStep);

/// Linear blend of two orientations along the shorter way, normalised; `t` is clamped to 0..1.
bg::Quaternion BlendRotation(const bg::Quaternion& from, const bg::Quaternion& to, float t);
