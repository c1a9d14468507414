#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace bg {

class Scene;

/// A node of a scene: name, tag, active flag, ordered children, a Transform and owned components
/// in attach order. Created through Scene::CreateObject or Instantiate; removed with Destroy at the
/// end of the frame.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Activating runs created/enabled hooks parent first; deactivating runs disabled hooks
    /// children first and ends the sequences of the subtree's behaviours.
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    SceneObject* Parent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    SceneObject& Child(std::size_t index) const { return *m_children.at(index); }
    /// Moves this object under `parent` (null: a root of its scene), at the end of the child list.
    /// With `keepWorldPlacement` the world position, rotation and scale stay as they were.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    /// Descendant at a relative path ("Hud/DoorButton"), inactive ones included, or null.
    SceneObject* FindChild(std::string_view relativePath) const;
    /// Path from the scene root: "Canvas/MainMenu/Play".
    std::string Path() const;
    bool IsAncestorOf(const SceneObject& other) const;
    /// Grows whenever an object or a component joins or leaves a scene's tree, or an object moves
    /// under another parent, in any scene: lets caches of what lies under an object notice cheaply
    /// that they must gather again.
    static std::uint64_t StructureVersion() { return s_structureVersion; }

    Scene& GetScene() const { return *m_scene; }
    bool IsDestroyPending() const { return m_destroyPending; }

    /// Attaches a component. On an active object in a live scene its created and enabled hooks
    /// run at once.
    Component& AddComponent(std::unique_ptr<Component> component);
    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    std::size_t ComponentCount() const { return m_components.size(); }
    Component& ComponentAt(std::size_t index) const { return *m_components.at(index); }

    /// First component of type T (or derived) on this object, or null.
    template <typename T> T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    /// The component of type T this object cannot work without; throws MissingComponent naming
    /// this object's path and the class when it has none.
    template <typename T> T& Require() const {
        if (T* t = GetComponent<T>())
            return *t;
        ThrowMissing(typeid(T));
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    /// First T on this object or a descendant, depth first; inactive descendants only when asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>(); t && (includeInactive || m_activeInHierarchy))
            return t;
        for (const auto& child : m_children)
            if (includeInactive || child->m_activeInHierarchy)
                if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                    return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (const auto& child : m_children)
            child->GetComponentsInChildren(out, includeInactive);
    }

private:
    [[noreturn]] void ThrowMissing(const std::type_info& componentClass) const;

    friend class Scene;
    friend class Engine;
    friend class Lifecycle;

    void SetSceneRecursive(Scene& scene);
    void RefreshActiveInHierarchy();
    static void Restructured() { ++s_structureVersion; }

    inline static std::uint64_t s_structureVersion = 0;

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    Scene* m_scene;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform{*this};
};

} // namespace bg
