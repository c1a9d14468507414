#pragma once

#include "platform/core/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

/// Owns a tree of scene objects. A scene built by the loader stays dormant (no hooks run) until
/// the engine makes it live; objects created in a live scene start their lifecycle at once.
class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    int BuildIndex() const { return m_buildIndex; }
    bool IsLive() const { return m_live; }

    /// A new active object at the end of `parent`'s children (null: a new root).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    std::size_t RootCount() const { return m_roots.size(); }
    SceneObject& Root(std::size_t index) const { return *m_roots.at(index); }
    /// Object at a path from the scene root ("Canvas/MainMenu/Play"), inactive ones included.
    SceneObject* Find(std::string_view path) const;
    /// First active object with this tag, in document order.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    /// Visits every object depth first in document order; `visit` returns false to stop.
    bool Visit(const std::function<bool(SceneObject&)>& visit) const;

    /// Takes `object` out of its parent's (or this scene's root) list, running no hooks. For the
    /// engine's loaders and copies, which run the hooks themselves once the tree is in place.
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    /// Puts a detached tree under `parent` (null: a root of this scene), running no hooks.
    void Attach(std::unique_ptr<SceneObject> object, SceneObject* parent);

private:
    friend class SceneObject;
    friend class Engine;
    friend class Lifecycle;

    std::string m_name;
    int m_buildIndex;
    bool m_live = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

} // namespace bg
