#pragma once
// The procedural clips animator states play. They act on child parts by name:
//  - figures: "Head", "Torso", "ArmL", "ArmR", "LegL", "LegR", direct children of the figure,
//    each limb's origin at its joint (shoulder, hip) and hanging along -Y; the figure faces +Z
//    with its origin at its feet and stands about 1.7 units tall;
//  - the bus door: "Door", its origin on the hinge, closed at rest;
//  - panels and buttons: the animated object itself (""), scaled, and faded with the UI images and
//    texts on and under it.

#include "platform/anim/Pose.h"

#include <string_view>

namespace bg {

struct AnimClip {
    std::string_view name;
    /// Writes the pose `time` seconds (scaled) after the state began; loops repeat by themselves,
    /// one-way clips hold their last pose.
    void (*sample)(float time, Pose& pose);
};

/// The built-in clip named `name` ("Idle", "Walk", "HumanoidWalk", "Sit", "Handup", "Death",
/// "DoorOpen", "DoorClose", "Exit_ 0", "Pulse"), or null.
const AnimClip* FindAnimClip(std::string_view name);

} // namespace bg
