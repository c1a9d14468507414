#pragma once
// Who touched a trigger volume. The figures react to the bus's solid body only: the bus also
// carries trigger volumes (its wheels, the pedestrian spawner zone) that sweep over them.

namespace bg {
class Collider;
class Component;
class SceneObject;
} // namespace bg

/// The scene object of the solid body behind `other` (the object of its RigidBody, else its own
/// object); null when `other` is itself a trigger volume.
bg::SceneObject* TouchingBody(const bg::Collider& other);

/// True when `other` is a solid collider of a body whose object carries the tag "Player".
bool IsBus(const bg::Collider& other);

/// True when the touch between `self`'s object and `other` ended only because something was
/// switched off: `other` disabled or deactivated, or `self`'s object deactivated (its bus paused,
/// say). Such an exit is no walking out of a zone and no bus driving past.
bool EndedBySwitchOff(const bg::Component& self, const bg::Collider& other);
