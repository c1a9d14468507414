#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SequenceRunner.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace bg {

/// Runs the frame. One engine exists at a time; scene objects and behaviours reach it through
/// Engine::Get().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or null when there is none.
    static Engine* Current() { return s_current; }
    /// The running engine; throws when there is none (code outside a frame loop or test fixture).
    static Engine& Get() {
        if (!s_current)
            ThrowNoEngine();
        return *s_current;
    }

    /// Adds a subsystem; systems run in the order they were added.
    template <typename T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        m_systems.push_back(std::move(system));
        Restamp();
        return ref;
    }
    /// A system the caller cannot work without; throws naming the class when it was never added.
    template <typename T> T& System() const {
        if (T* system = FindSystem<T>())
            return *system;
        ThrowNoSystem(typeid(T));
    }
    /// A system that may be absent (headless runs have no renderer), or null.
    template <typename T> T* FindSystem() const {
        // Behaviours ask every step: the answer is kept per class until the systems change.
        thread_local struct {
            std::uint64_t stamp = 0;
            T* found = nullptr;
        } cache;
        if (cache.stamp != m_systemsStamp) {
            cache.found = nullptr;
            for (const auto& s : m_systems)
                if (auto* t = dynamic_cast<T*>(s.get())) {
                    cache.found = t;
                    break;
                }
            cache.stamp = m_systemsStamp;
        }
        return cache.found;
    }
    /// FindSystem on the running engine; null also when no engine runs.
    template <typename T> static T* FindRunningSystem() {
        return s_current ? s_current->FindSystem<T>() : nullptr;
    }

    /// One frame, top to bottom, with `unscaledDelta` seconds of real time.
    void RunFrame(float unscaledDelta);

    Scene& ActiveScene() { return *m_active; }
    /// Holds the objects kept across scene loads.
    Scene& KeptScene() { return *m_kept; }
    /// Unloads the active scene (disabled and destroyed hooks) and makes `scene` live: created and
    /// enabled hooks per component in document order.
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);
    /// Moves a root object (or the root above it) into the kept scene so it survives scene loads.
    void KeepAcrossLoads(SceneObject& object);
    /// Object at a path in the active scene, else in the kept scene.
    SceneObject* Find(std::string_view path) const;
    /// First active object with this tag in the active scene, else in the kept scene.
    SceneObject* FindWithTag(std::string_view tag) const;

    /// Marks for removal at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    /// Runs OnApplicationQuit once on every live behaviour, then the systems' OnQuit.
    void Quit();
    /// Tells the systems the game went to the background or came back.
    void SetForeground(bool foreground);

    SequenceRunner& Sequences() { return m_sequences; }

private:
    friend class Lifecycle;
    [[noreturn]] static void ThrowNoEngine();
    [[noreturn]] static void ThrowNoSystem(const std::type_info& system);
    /// A stamp no engine's systems had before: FindSystem's kept answers from earlier ones lapse.
    void Restamp();
    void AddLive(Behaviour& b);
    void RemoveLive(Behaviour& b);

    void RunFirstActive();
    void RunFixedSteps();
    /// Runs `hook` on every started live behaviour, skipping those whose `idle` hook is known to do nothing.
    template <unsigned char idle, typename Hook> void ForEachStarted(Hook hook);
    void FlushDestroys();
    void CompactLive();
    void Unload(Scene& scene);

    static inline Engine* s_current = nullptr;
    Engine* m_previous;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::uint64_t m_systemsStamp = 0;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_kept;
    SequenceRunner m_sequences;
    std::vector<Behaviour*> m_live; // in the order they became live; null where one left
    std::size_t m_liveHoles = 0;
    /// For one per-step hook, the places in m_live of the behaviours that may use it: gathered
    /// again once m_live has grown or been compacted, or a behaviour turned out to leave it as it is.
    struct Hooked {
        std::vector<std::size_t> places;
        bool stale = true;
    };
    std::array<Hooked, 3> m_hooked;
    std::vector<Ref<Behaviour>> m_startQueue;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    bool m_quit = false;
};

/// Marks an object (and its subtree) or a single component for removal at the end of the frame.
inline void Destroy(SceneObject& object) {
    Engine::Get().Destroy(object);
}
inline void Destroy(Component& component) {
    Engine::Get().Destroy(component);
}

} // namespace bg
