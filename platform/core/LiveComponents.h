#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace bg {

class Scene;

/// The live components of some scenes that a filter picks, in document order, for code that needs
/// a few kinds among thousands of objects every frame: the scenes are walked again only once some
/// component has come live since the last walk (Lifecycle::LiveStamp) or other scenes are asked
/// for. Components that went dormant or were destroyed in between are left out.
class LiveComponents {
public:
    explicit LiveComponents(std::function<bool(const Component&)> wanted);

    /// The picked components of `scenes` that are live now.
    const std::vector<Component*>& Of(const std::vector<Scene*>& scenes);

private:
    void Walk(const std::vector<Scene*>& scenes);

    std::function<bool(const Component&)> m_wanted;
    std::vector<Scene*> m_scenes;
    std::uint64_t m_stamp = 0;
    bool m_walked = false;
    std::vector<Ref<Component>> m_found;
    std::vector<Component*> m_live;
};

} // namespace bg
