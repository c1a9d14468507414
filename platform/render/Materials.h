#pragma once

#include "platform/render/Material.h"

#include <memory>
#include <string>

namespace bg {

/// The process-wide material library: assets/materials.json, read on first use, plus
/// materials added by code. Every Find of a name returns the same shared object.
///
/// materials.json maps names to descriptions:
///   {"BusPaint1": {"color": "#e8b030", "floats": {"_Glossiness": 0.5}},
///    "SkyDay": {"shader": "Sky", "color": "#4f8fd8", "texture": "CloudsDay",
///               "colors": {"_HorizonColor": "#d6e6ee"}, "floats": {"_Rotation": 0}}}
/// with optional "offset" and "scale" ([u, v]) for the main texture.
class Materials {
public:
    /// The shared material of this name, or null when there is none.
    static std::shared_ptr<Material> Find(const std::string& name);
    /// Adds or replaces a material under its name.
    static void Add(std::shared_ptr<Material> material);
    /// Reads a materials file (replacing same-named entries); false with `error` set on a fault,
    /// in which case nothing of the file is kept.
    static bool LoadFile(const std::string& path, std::string& error);
    /// Where the materials file is read from on first use; defaults to the build's asset folder.
    static void SetAssetDirectory(std::string assetDir);
};

} // namespace bg
