#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/scene/SceneLoadError.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class Engine;
class Scene;
class SceneLoader;

/// A load started with LoadAsync: the scene is built at once but swapped in only on the first
/// frame after activation is allowed (activation starts held back). A later scene request
/// cancels a held load: its scene is discarded and the handle stays at 0.9, never done.
class AsyncSceneLoad {
public:
    /// 0 while building, 0.9 once built and held back, 1 once swapped in (like the usual engines).
    float Progress() const;
    /// True once swapped in, or once the build failed (see Failed and SceneManager::LastError).
    bool IsDone() const;
    /// True when the build failed; the active scene stays as it was.
    bool Failed() const;
    bool AllowActivation() const;
    /// Allowing during frame N swaps the scene in at the end of frame N + 1; allowing between
    /// frames swaps it in at the end of the next frame.
    void SetAllowActivation(bool allow);

private:
    friend class SceneManager;
    struct State;
    std::shared_ptr<State> m_state;
};

/// Loads scenes from assets/scenes by name or build index (assets/build.json), replacing the
/// active scene at the end of the frame. Scene changes requested in one frame: the last one wins.
class SceneManager : public EngineSystem {
public:
    SceneManager(Engine& engine, std::string assetDir);
    ~SceneManager() override;

    /// The scene manager of the running engine.
    static SceneManager& Current();

    /// Replaces the active scene with scenes/<name>.json at the end of this frame (after pending
    /// destroys); a scene outside the build list gets build index -1.
    void LoadByName(std::string_view name);
    /// As LoadByName, for the scene at `buildIndex` in the build list.
    void LoadByIndex(int buildIndex);
    /// Builds the scene now with activation held back; see AsyncSceneLoad.
    AsyncSceneLoad LoadAsync(std::string_view name);
    /// Loads and activates at once (start-up and tests), cancelling any pending change. False,
    /// with LastError set, on failure.
    bool LoadNow(std::string_view name);

    /// Build index of the active scene; -1 for a scene outside the build list.
    int ActiveBuildIndex() const;
    const std::string& ActiveSceneName() const;
    /// Scene names in build order.
    const std::vector<std::string>& BuildList() const;
    /// Position of `name` in the build list, or -1.
    int BuildIndexOf(std::string_view name) const;

    /// The latest failed load, if any; a failed load leaves the active scene as it was.
    const std::optional<SceneLoadError>& LastError() const;

    /// The loader, to register asset resolvers.
    SceneLoader& Loader();

    void BeginFrame() override;
    void EndFrame() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Shorthand for game code: Scenes().LoadByIndex(Scenes().ActiveBuildIndex()).
inline SceneManager& Scenes() {
    return SceneManager::Current();
}

} // namespace bg
