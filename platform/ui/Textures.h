#pragma once

#include "platform/ui/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bg {

/// The process-wide texture library: textures added by code (procedural ones) and image files
/// under <assets>/textures/, found by name without extension and loaded on first use.
class Textures {
public:
    /// Where image files are looked up; defaults to the build's asset folder.
    static void SetDirectory(std::string textureDir);
    /// Adds or replaces a texture under its name.
    static void Add(std::shared_ptr<Texture> texture);
    /// Makes `name` resolvable by calling `make` the first time it is asked for.
    static void AddGenerator(std::string name, std::function<std::shared_ptr<Texture>()> make);
    /// The shared texture of this name, or null when there is none.
    static std::shared_ptr<Texture> Find(const std::string& name);
    /// Every texture a generator makes, found now (procedural ones paint on their first read).
    static std::vector<std::shared_ptr<Texture>> FindGenerated();
};

} // namespace bg
