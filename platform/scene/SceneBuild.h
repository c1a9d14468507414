#pragma once
// One scene load in progress, used by SceneLoader: builds a scene document's objects dormant,
// expands prefab instances with their overrides, reads fields through the registry and binds
// references once every object exists. The format is described in docs/scene-format.md.

#include "platform/scene/SceneLoadError.h"
#include "platform/scene/SceneLoader.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace bg {

class AssetFile;
class Scene;

class SceneBuild {
public:
    /// Thrown inside a build at its first fault; SceneLoader turns it into the load's error.
    class Failure : public std::runtime_error {
    public:
        explicit Failure(SceneLoadError error);
        const SceneLoadError& Error() const { return m_error; }

    private:
        SceneLoadError m_error;
    };

    /// Prefabs come from `prefabDir`; asset fields go through `assets`, which must outlive the build.
    SceneBuild(std::filesystem::path prefabDir, const AssetResolvers& assets);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    /// Fills the dormant `scene` from `document`, read from `file`. Throws Failure at the first
    /// fault, leaving `scene` partly built for the caller to discard.
    void Run(const std::string& file, const AssetFile& document, Scene& scene);

private:
    // The build's state and its walk over the parser's values (SceneBuild.cpp).
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace bg
