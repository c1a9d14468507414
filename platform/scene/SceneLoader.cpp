/*
 * Turns a scene name into a finished dormant scene or a filled error. Build checks the name,
 * parses the file, then hands the document, the prefab folder and the registered resolvers to a
 * SceneBuild that fills a fresh Scene. Resolvers must be registered before a build that needs
 * them.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/Scene.h"
#include "platform/scene/AssetFile.h"
#include "platform/scene/SceneBuild.h"

#include <filesystem>

namespace bg {

SceneLoader::SceneLoader(std::string assetDir) : m_assetDir(std::move(assetDir)) {}

void SceneLoader::SetAssetResolver(std::string kind, AssetResolver resolver) {
    m_assets.insert_or_assign(std::move(kind), std::move(resolver));
}

std::string SceneLoader::ScenePath(std::string_view sceneName) const {
    return (std::filesystem::path(m_assetDir) / "scenes" / (std::string(sceneName) + ".json")).string();
}

std::unique_ptr<Scene> SceneLoader::Build(std::string_view sceneName, int buildIndex,
                                          SceneLoadError& error) const {
    const std::string file = ScenePath(sceneName);
    if (!IsAssetName(sceneName) || !std::filesystem::exists(file)) {
        error = {file, "", "",
                 "a scene named '" + std::string(sceneName) + "', but there is no such scene file"};
        return nullptr;
    }
    AssetFile json;
    if (!json.Read(file, error))
        return nullptr;
    auto scene = std::make_unique<Scene>(std::string(sceneName), buildIndex);
    try {
        // On Failure the scene is only partly filled; returning null lets its unique_ptr destroy
        // it. Other exception types pass through to the caller.
        SceneBuild(std::filesystem::path(m_assetDir) / "prefabs", m_assets).Run(file, json, *scene);
    } catch (const SceneBuild::Failure& failure) {
        error = failure.Error();
        return nullptr;
    }
    return scene;
}

} // namespace bg
