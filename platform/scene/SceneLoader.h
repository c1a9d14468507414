#pragma once

#include "platform/scene/SceneLoadError.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace bg {

class Scene;

/// Finds a shared asset by name; null when there is none of that name.
using AssetResolver = std::function<std::shared_ptr<void>(const std::string& name)>;
using AssetResolvers = std::map<std::string, AssetResolver, std::less<>>;

/// Builds scenes from the JSON files under an asset folder (scenes/<name>.json, prefabs/<name>.json;
/// format in docs/scene-format.md). Building is all or nothing and runs no hooks.
class SceneLoader {
public:
    explicit SceneLoader(std::string assetDir);

    /// Resolves asset fields of `kind` ("material", "texture", "audio") by name; the resolver returns
    /// null for a name it does not know. Replaces an earlier resolver of the same kind. An asset
    /// field of a kind without a resolver fails the load.
    void SetAssetResolver(std::string kind, AssetResolver resolver);

    /// Builds scenes/<sceneName>.json as a dormant scene with `buildIndex`, every reference bound.
    /// On any fault returns null with `error` filled; nothing of the scene remains.
    std::unique_ptr<Scene> Build(std::string_view sceneName, int buildIndex, SceneLoadError& error) const;

    /// The file a scene name is read from.
    std::string ScenePath(std::string_view sceneName) const;
    const std::string& AssetDir() const { return m_assetDir; }

private:
    std::string m_assetDir;
    AssetResolvers m_assets;
};

} // namespace bg
