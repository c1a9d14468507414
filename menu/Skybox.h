#pragma once

#include "platform/render/Material.h"

#include <memory>

/// The sky the player sees: the sky material of the first live Environment, in the active scene
/// first, then among the objects kept across loads (the one the renderer draws).
class Skybox {
public:
    /// The sky material in use, or null when no live Environment has one.
    static std::shared_ptr<bg::Material> Current();
    /// Gives the live Environment `material` as its sky; does nothing when there is none.
    static void Set(std::shared_ptr<bg::Material> material);
};
