#include "platform/core/Engine.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <stdexcept>

namespace bg {
namespace {
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr double kStepTolerance = 1e-6;
} // namespace

Engine::Engine()
    : m_previous(s_current), m_active(std::make_unique<Scene>("", -1)),
      m_kept(std::make_unique<Scene>("KeptAcrossLoads", -1)) {
    s_current = this;
    Restamp();
    Time::Reset();
    m_active->m_live = true;
    m_kept->m_live = true;
}

Engine::~Engine() {
    Unload(*m_active);
    Unload(*m_kept);
    m_active.reset();
    m_kept.reset();
    Restamp();
    m_systems.clear();
    Restamp();
    s_current = m_previous;
}

void Engine::Restamp() {
    static std::atomic<std::uint64_t> stamps{0};
    m_systemsStamp = ++stamps;
}

void Engine::ThrowNoEngine() {
    throw std::logic_error("no engine is running");
}

void Engine::ThrowNoSystem(const std::type_info& system) {
    throw std::logic_error("the running engine has no " + DemangledName(system));
}

// The numbered steps are the ones the systems and hooks cite as "frame step N".
void Engine::RunFrame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    // Frame step 1: input (window events, or the automation script's next commands).
    for (auto& s : m_systems)
        s->BeginFrame();
    // Frame step 2: OnFirstActive for behaviours that became live since the last frame.
    RunFirstActive();
    // Frame step 3: the fixed steps the scaled time allows.
    RunFixedSteps();
    // Frame step 4.
    ForEachStarted<Behaviour::kFrameHook>([](Behaviour& b) { b.OnFrame(); });
    // Frame step 5: sequences whose wait is over, then due delayed calls.
    m_sequences.ResumeDue();
    // Frame step 6.
    ForEachStarted<Behaviour::kLateFrameHook>([](Behaviour& b) { b.OnLateFrame(); });
    // Frame step 7.
    for (auto& s : m_systems)
        s->Render();
    // Frame step 8: destroys go first, as anything earlier in the frame may still expect the
    // object to be there; then the systems' end of frame (a pending scene change among them).
    FlushDestroys();
    for (auto& s : m_systems)
        s->EndFrame();
    CompactLive();
}

void Engine::RunFirstActive() {
    for (std::size_t i = 0; i < m_startQueue.size(); ++i) {
        Behaviour* b = m_startQueue[i].Get();
        if (!b)
            continue;
        b->m_startQueued = false;
        if (!b->IsLive() || b->m_started)
            continue;
        b->m_started = true;
        Lifecycle::Guarded(*b, [b] { b->OnFirstActive(); });
    }
    m_startQueue.clear();
}

void Engine::RunFixedSteps() {
    double& pending = Time::FixedAccumulator();
    const float step = Time::FixedDelta();
    int steps = 0;
    while (pending + kStepTolerance >= step && steps < kMaxFixedStepsPerFrame) {
        pending -= step;
        ++steps;
        Time::SetInFixedStep(true);
        ForEachStarted<Behaviour::kPhysicsStepHook>([](Behaviour& b) { b.OnPhysicsStep(); });
        for (auto& s : m_systems)
            s->FixedStep(step);
        Time::SetInFixedStep(false);
    }
    // A frame too long for the step budget drops the rest rather than spiralling.
    if (steps == kMaxFixedStepsPerFrame)
        pending = std::min(pending, static_cast<double>(step));
}

template <unsigned char idle, typename Hook> void Engine::ForEachStarted(Hook hook) {
    Hooked& hooked = m_hooked[std::countr_zero(idle)];
    if (hooked.stale) {
        hooked.places.clear();
        for (std::size_t i = 0; i < m_live.size(); ++i)
            if (m_live[i] && !(m_live[i]->m_idleHooks & idle))
                hooked.places.push_back(i);
        hooked.stale = false;
    }
    const auto run = [&](std::size_t i) {
        Behaviour* b = m_live[i];
        if (!b || !b->m_started || (b->m_idleHooks & idle))
            return;
        Lifecycle::Guarded(*b, [&] { hook(*b); });
        // Read again: the hook may have taken it out of the live ones.
        if (const Behaviour* after = m_live[i]; after && (after->m_idleHooks & idle))
            hooked.stale = true;
    };
    const std::size_t live = m_live.size();
    for (const std::size_t i : hooked.places)
        run(i);
    // Index loop: hooks may make more behaviours live, last in the list; those that started before
    // run in this pass too, the others wait for their first-active frame.
    for (std::size_t i = live; i < m_live.size(); ++i)
        run(i);
}

void Engine::AddLive(Behaviour& b) {
    b.m_liveIndex = static_cast<int>(m_live.size());
    m_live.push_back(&b);
    for (Hooked& hooked : m_hooked)
        hooked.stale = true;
    if (!b.m_started && !b.m_startQueued) {
        b.m_startQueued = true;
        m_startQueue.emplace_back(&b);
    }
}

void Engine::RemoveLive(Behaviour& b) {
    if (b.m_liveIndex < 0)
        return;
    m_live[static_cast<std::size_t>(b.m_liveIndex)] = nullptr;
    b.m_liveIndex = -1;
    ++m_liveHoles;
}

void Engine::CompactLive() {
    if (m_liveHoles == 0)
        return;
    std::erase(m_live, nullptr);
    for (std::size_t i = 0; i < m_live.size(); ++i)
        m_live[i]->m_liveIndex = static_cast<int>(i);
    m_liveHoles = 0;
    for (Hooked& hooked : m_hooked)
        hooked.stale = true;
}

void Engine::Destroy(SceneObject& object) {
    if (object.m_destroyPending)
        return;
    object.m_destroyPending = true;
    m_destroyObjects.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.m_destroyPending)
        return;
    component.m_destroyPending = true;
    m_destroyComponents.emplace_back(&component);
}

void Engine::FlushDestroys() {
    // Hooks run here may destroy more; keep going until the queues are empty.
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) {
                Lifecycle::Retire(*c);
                auto& list = c->Owner().m_components;
                std::erase_if(list, [c](const auto& p) { return p.get() == c; });
                SceneObject::Restructured();
            }
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) {
                Lifecycle::Retire(*o);
                if (SceneObject* again = ref.Get()) // a hook may have destroyed it already
                    again->GetScene().Detach(*again);
            }
    }
}

void Engine::Unload(Scene& scene) {
    for (std::size_t i = 0; i < scene.m_roots.size(); ++i)
        Lifecycle::Retire(*scene.m_roots[i]);
    scene.m_live = false;
}

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    Unload(*m_active);
    m_active = std::move(scene);
    m_active->m_live = true;
    // A hook may move a root elsewhere (KeepAcrossLoads): walk the roots as they were.
    std::vector<SceneObject*> roots;
    for (const auto& root : m_active->m_roots)
        roots.push_back(root.get());
    for (SceneObject* root : roots)
        if (root->ActiveInHierarchy())
            Lifecycle::Activate(*root);
    for (const auto& s : m_systems)
        s->OnSceneReplaced();
}

void Engine::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->Parent())
        root = root->Parent();
    if (&root->GetScene() == m_kept.get())
        return;
    m_kept->Attach(root->GetScene().Detach(*root), nullptr);
}

SceneObject* Engine::Find(std::string_view path) const {
    if (SceneObject* o = m_active->Find(path))
        return o;
    return m_kept->Find(path);
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    if (SceneObject* o = m_active->FindWithTag(tag))
        return o;
    return m_kept->FindWithTag(tag);
}

void Engine::Quit() {
    if (m_quit)
        return;
    m_quit = true;
    for (std::size_t i = 0; i < m_live.size(); ++i)
        if (Behaviour* b = m_live[i])
            Lifecycle::Guarded(*b, [b] { b->OnApplicationQuit(); });
    for (auto& s : m_systems)
        s->OnQuit();
}

void Engine::SetForeground(bool foreground) {
    for (auto& s : m_systems)
        s->OnAppState(foreground);
}

} // namespace bg
