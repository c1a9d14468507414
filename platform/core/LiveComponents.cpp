/*
 * Caches the result of a scene walk and filters it again on each request.
 */
#include "platform/core/LiveComponents.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"

namespace bg {

LiveComponents::LiveComponents(std::function<bool(const Component&)> wanted) : m_wanted(std::move(wanted)) {}

// The returned vector is a member refilled by the next call, so callers should not hold on to it.
// Going dormant needs no new walk, while coming back raises the stamp and causes one.
const std::vector<Component*>& LiveComponents::Of(const std::vector<Scene*>& scenes) {
    if (!m_walked || m_stamp != Lifecycle::LiveStamp() || m_scenes != scenes)
        Walk(scenes);
    m_live.clear();
    for (const Ref<Component>& ref : m_found)
        if (Component* c = ref.Get(); c && c->IsLive())
            m_live.push_back(c);
    return m_live;
}

void LiveComponents::Walk(const std::vector<Scene*>& scenes) {
    m_walked = true;
    m_stamp = Lifecycle::LiveStamp();
    m_scenes = scenes;
    m_found.clear();
    // Dormant components can be skipped because their return changes the stamp.
    for (const Scene* scene : scenes)
        scene->Visit([&](SceneObject& o) {
            for (std::size_t i = 0; i < o.ComponentCount(); ++i)
                if (Component& c = o.ComponentAt(i); c.IsLive() && m_wanted(c))
                    m_found.emplace_back(c);
            return true;
        });
}

} // namespace bg
