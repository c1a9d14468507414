/*
 * Queues scene changes and carries them out at the end of a frame. At most one change waits: a
 * request by name or index, or an already built scene held for activation; asking for another
 * drops it first. BeginFrame arms a held load and EndFrame swaps it in, so both must run each
 * frame, in that order. LoadNow bypasses the queue. A failed build is logged and kept as the last
 * error, and the active scene is not replaced.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/scene/AssetFile.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>

namespace bg {
namespace {

constexpr float kHeldProgress = 0.9f;

// Scene names in build order from build.json: {"scenes": ["Startup", "MM", ...]}.
std::optional<std::vector<std::string>> ReadBuildList(const std::string& file, SceneLoadError& error) {
    AssetFile json;
    if (!json.Read(file, error))
        return std::nullopt;
    const Json document = json.ToJson();
    // A root that is not an object yields end() as well, so one test covers a wrong root and a
    // missing key before anything is dereferenced.
    const auto scenes = document.is_object() ? document.find("scenes") : document.end();
    if (scenes == document.end() || !scenes->is_array() ||
        !std::all_of(scenes->begin(), scenes->end(), [](const Json& n) { return n.is_string(); })) {
        error = {file, "", "scenes", "a build list {\"scenes\": [\"Startup\", ...]}"};
        return std::nullopt;
    }
    return scenes->get<std::vector<std::string>>();
}

} // namespace

struct AsyncSceneLoad::State {
    std::unique_ptr<Scene> scene; // built and held until activation
    bool allow = false;
    bool armed = false; // allowed since before this frame began
    bool done = false;
    bool failed = false;
};

float AsyncSceneLoad::Progress() const {
    // A handle without state, or a failed one, reports 0, although IsDone is true after a failure.
    if (!m_state || m_state->failed)
        return 0;
    return m_state->done ? 1.0f : kHeldProgress;
}

bool AsyncSceneLoad::IsDone() const {
    // Failure counts as done so that a caller polling for completion stops waiting; Failed tells
    // the two outcomes apart.
    return m_state && (m_state->done || m_state->failed);
}

bool AsyncSceneLoad::Failed() const {
    return m_state && m_state->failed;
}

bool AsyncSceneLoad::AllowActivation() const {
    return m_state && m_state->allow;
}

void AsyncSceneLoad::SetAllowActivation(bool allow) {
    if (m_state)
        m_state->allow = allow;
}

struct SceneManager::Impl {
    // A scene change waiting for the end of the frame.
    struct Request {
        std::optional<std::string> name; // none when asked by build index
        int buildIndex;
    };

    Engine& engine;
    SceneLoader loader;
    std::vector<std::string> buildList;
    std::optional<SceneLoadError> lastError;
    std::optional<Request> pending;
    // Shared with the caller's handle, which can outlive the manager's interest in the load.
    std::shared_ptr<AsyncSceneLoad::State> held;

    Impl(Engine& e, std::string assetDir) : engine(e), loader(std::move(assetDir)) {}

    std::string BuildFile() const {
        return (std::filesystem::path(loader.AssetDir()) / "build.json").string();
    }

    void Fail(SceneLoadError error) {
        Log::Error("Scene load failed: {}", error.Describe());
        lastError = std::move(error);
    }

    // Makes this the one pending scene change: a held asynchronous load gives way to it.
    void Supersede() {
        pending.reset();
        // The handle may still keep the state alive, so the scene is destroyed here explicitly
        // rather than with the last reference.
        if (held)
            held->scene.reset();
        held.reset();
    }

    std::unique_ptr<Scene> Build(const std::string& name, int buildIndex) {
        SceneLoadError error;
        std::unique_ptr<Scene> scene = loader.Build(name, buildIndex, error);
        if (!scene)
            Fail(std::move(error));
        return scene;
    }
};

SceneManager::SceneManager(Engine& engine, std::string assetDir)
    : m_impl(std::make_unique<Impl>(engine, std::move(assetDir))) {
    // An unreadable build list is not fatal: the list stays empty, names get index -1 and requests
    // by index fail in EndFrame.
    SceneLoadError error;
    if (auto list = ReadBuildList(m_impl->BuildFile(), error))
        m_impl->buildList = std::move(*list);
    else
        m_impl->Fail(std::move(error));
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    return Engine::Get().System<SceneManager>();
}

void SceneManager::LoadByName(std::string_view name) {
    m_impl->Supersede();
    // The name is not checked yet; a bad one fails in EndFrame, after any earlier request has
    // already been dropped.
    m_impl->pending = Impl::Request{std::string(name), BuildIndexOf(name)};
}

void SceneManager::LoadByIndex(int buildIndex) {
    m_impl->Supersede();
    m_impl->pending = Impl::Request{std::nullopt, buildIndex};
}

AsyncSceneLoad SceneManager::LoadAsync(std::string_view name) {
    m_impl->Supersede();
    AsyncSceneLoad handle;
    handle.m_state = std::make_shared<AsyncSceneLoad::State>();
    // The build runs synchronously inside this call, and a failure still leaves the previously
    // waiting change cancelled.
    handle.m_state->scene = m_impl->Build(std::string(name), BuildIndexOf(name));
    handle.m_state->failed = !handle.m_state->scene;
    // A failed state is never held, so EndFrame cannot swap in a null scene from it.
    if (!handle.m_state->failed)
        m_impl->held = handle.m_state;
    return handle;
}

bool SceneManager::LoadNow(std::string_view name) {
    m_impl->Supersede();
    std::unique_ptr<Scene> scene = m_impl->Build(std::string(name), BuildIndexOf(name));
    if (!scene)
        return false;
    m_impl->engine.ReplaceActiveScene(std::move(scene));
    return true;
}

void SceneManager::BeginFrame() {
    // Permission given after this point in frame N is first seen here in frame N + 1, which delays
    // the swap to the end of that frame.
    if (m_impl->held && m_impl->held->allow)
        m_impl->held->armed = true;
}

void SceneManager::EndFrame() {
    // Taken out first: hooks of the incoming scene may request the next change.
    if (std::optional<Impl::Request> request = std::exchange(m_impl->pending, std::nullopt)) {
        const auto& list = m_impl->buildList;
        if (!request->name) {
            // With three scenes, 0 to 2 pass while -1 and 3 fail; an empty list rejects every
            // index. The check must precede the lookup below.
            if (request->buildIndex < 0 || request->buildIndex >= static_cast<int>(list.size())) {
                m_impl->Fail({m_impl->BuildFile(), "", "",
                              "a build index below " + std::to_string(list.size()) + ", got " +
                                  std::to_string(request->buildIndex)});
                return;
            }
            request->name = list[static_cast<std::size_t>(request->buildIndex)];
        }
        // The requested index is passed on unchanged, so a name listed twice keeps the position
        // that was asked for.
        if (std::unique_ptr<Scene> scene = m_impl->Build(*request->name, request->buildIndex))
            m_impl->engine.ReplaceActiveScene(std::move(scene));
        return;
    }
    // Permission is tested again because it can be withdrawn after the load was armed.
    if (m_impl->held && m_impl->held->allow && m_impl->held->armed) {
        // Detached before the swap, so a scene request made during it cannot supersede this load;
        // the local pointer keeps the state alive until it is marked done.
        std::shared_ptr<AsyncSceneLoad::State> load = std::exchange(m_impl->held, nullptr);
        m_impl->engine.ReplaceActiveScene(std::move(load->scene));
        load->done = true;
    }
}

int SceneManager::ActiveBuildIndex() const {
    return m_impl->engine.ActiveScene().BuildIndex();
}

const std::string& SceneManager::ActiveSceneName() const {
    return m_impl->engine.ActiveScene().Name();
}

const std::vector<std::string>& SceneManager::BuildList() const {
    return m_impl->buildList;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    const auto& list = m_impl->buildList;
    // The first match wins for a repeated name: in {"A", "B", "A"}, "A" gives 0.
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

const std::optional<SceneLoadError>& SceneManager::LastError() const {
    return m_impl->lastError;
}

SceneLoader& SceneManager::Loader() {
    return m_impl->loader;
}

} // namespace bg
