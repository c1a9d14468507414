/*
 * Keeps a scene node's tree links, active state and components consistent, and starts or ends
 * lifecycles when they change. The state in the hierarchy is cached per object and refreshed down
 * the subtree. SetActive and SetParent first bring the tree and these flags up to date, then call
 * Lifecycle if the cached state flipped in a live scene.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/MissingComponent.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace bg {

SceneObject::SceneObject(Scene& scene, std::string name) : m_name(std::move(name)), m_scene(&scene) {}

SceneObject::~SceneObject() {
    Restructured();
    // Components first: their destructors may still read this object.
    while (!m_components.empty())
        m_components.pop_back();
    while (!m_children.empty())
        m_children.pop_back();
}

void SceneObject::SetActive(bool active) {
    if (active == m_activeSelf)
        return;
    // Switching on a child of an inactive parent changes only its own flag: the state in the
    // hierarchy stays false and no hooks run.
    const bool wasActive = m_activeInHierarchy;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
    if (!m_scene->IsLive() || wasActive == m_activeInHierarchy)
        return;
    if (m_activeInHierarchy)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

void SceneObject::RefreshActiveInHierarchy() {
    // An object is refreshed before its children, because they read this value through `m_parent`.
    m_activeInHierarchy = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    for (auto& child : m_children)
        child->RefreshActiveInHierarchy();
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    m_scene = &scene;
    for (auto& child : m_children)
        child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    // Moving an object under itself or a descendant would make the tree own itself in a circle,
    // cut off from any scene.
    if (parent == m_parent || parent == this || (parent && IsAncestorOf(*parent)))
        return;
    // World placement and liveness are read before the move, as both may differ under the new
    // parent or scene.
    const Vector3 position = m_transform.Position();
    const Quaternion rotation = m_transform.Rotation();
    const Vector3 scale = m_transform.LossyScale();
    const bool wasActive = m_activeInHierarchy;
    const bool wasLive = m_scene->IsLive();

    const std::uint64_t versionBefore = m_transform.Version();
    Scene& target = parent ? *parent->m_scene : *m_scene;
    target.Attach(m_scene->Detach(*this), parent);

    if (keepWorldPlacement) {
        m_transform.SetPosition(position);
        m_transform.SetRotation(rotation);
        const Vector3 parentScale = parent ? parent->m_transform.LossyScale() : Vector3(1);
        // Local scale is the world scale divided by the parent's: 6 under a parent of 3 gives 2.
        m_transform.SetLocalScale(scale / parentScale);
    }
    m_transform.TouchPast(versionBefore);
    // Hooks run only if both the old and the new scene are live and the state flipped, as when an
    // active object moves under an inactive parent.
    if (!wasLive || !m_scene->IsLive() || wasActive == m_activeInHierarchy)
        return;
    if (m_activeInHierarchy)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

// An empty path gives this object itself. At each level the first child with the name is followed,
// without going back to try a namesake.
SceneObject* SceneObject::FindChild(std::string_view relativePath) const {
    const SceneObject* at = this;
    while (!relativePath.empty()) {
        const auto slash = relativePath.find('/');
        const std::string_view head = relativePath.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->m_children)
            if (child->m_name == head) {
                next = child.get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

// Prefers the registered name, which may differ from the C++ one.
void SceneObject::ThrowMissing(const std::type_info& componentClass) const {
    const ClassInfo* info = Registry::Global().Find(std::type_index(componentClass));
    throw MissingComponent(Path(), info ? info->name : DemangledName(componentClass));
}

std::string SceneObject::Path() const {
    return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

// An object does not count as its own ancestor, which is why SetParent compares `parent` with
// `this` separately.
bool SceneObject::IsAncestorOf(const SceneObject& other) const {
    for (const SceneObject* p = other.m_parent; p; p = p->m_parent)
        if (p == this)
            return true;
    return false;
}

// `component` must not be null. Owner and list entry are set before the hooks run, so a hook can
// already find the component on its object.
Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    component->m_owner = this;
    Component& ref = *component;
    m_components.push_back(std::move(component));
    Restructured();
    if (m_scene->IsLive() && m_activeInHierarchy)
        Lifecycle::ActivateComponent(ref);
    return ref;
}

} // namespace bg
