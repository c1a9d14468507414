#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bg {

/// Finds a shared asset by name; null when unknown (the scene loader's resolver shape).
using RenderAssetResolver = std::function<std::shared_ptr<void>(const std::string& name)>;

/// The resolvers for the shared assets the renderer and UI define: "material" (Materials) and
/// "texture" (Textures, procedural ones included).
std::vector<std::pair<std::string, RenderAssetResolver>> RenderAssetResolvers();

/// Gives a scene loader (anything with SetAssetResolver(kind, resolver)) the render's resolvers.
template <typename Loader> void InstallRenderAssets(Loader& loader) {
    for (auto& [kind, resolve] : RenderAssetResolvers())
        loader.SetAssetResolver(kind, resolve);
}

} // namespace bg
