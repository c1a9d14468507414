/*
 * Keeps the root objects of a scene and looks objects up by path or tag. The tag searches run on
 * Visit, which walks the tree parent first and lets its callback end the walk. Detach and Attach
 * hand ownership of a subtree from one list to another, and CreateObject builds on Attach, adding
 * the hooks when the scene is live.
 */
#include "platform/core/Scene.h"

#include "platform/core/Lifecycle.h"

#include <algorithm>

namespace bg {
namespace {
// A false from `visit` passes up through each level, so it ends the whole walk and not just this
// branch.
bool VisitTree(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
    if (!visit(o))
        return false;
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        if (!VisitTree(o.Child(i), visit))
            return false;
    return true;
}
} // namespace

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    // Children before parents, so no object outlives the parent its Transform reads.
    while (!m_roots.empty())
        m_roots.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    Attach(std::move(object), parent);
    // Activated only after Attach, so hooks already see the object under its parent and with its
    // final active state.
    if (m_live)
        Lifecycle::Activate(ref);
    return ref;
}

// The first root with the matching name decides; a later root of the same name is not tried when
// the rest of the path fails.
SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : m_roots)
        if (root->Name() == head)
            return slash == std::string_view::npos ? root.get() : root->FindChild(path.substr(slash + 1));
    return nullptr;
}

bool Scene::Visit(const std::function<bool(SceneObject&)>& visit) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (!VisitTree(*m_roots[i], visit))
            return false;
    return true;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    Visit([&](SceneObject& o) {
        if (o.ActiveInHierarchy() && o.CompareTag(tag))
            found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    Visit([&](SceneObject& o) {
        if (o.ActiveInHierarchy() && o.CompareTag(tag))
            out.push_back(&o);
        return true;
    });
    return out;
}

// `object` must be in the list it is looked up in, so a root has to be detached through its own
// scene.
std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
    auto& list = object.m_parent ? object.m_parent->m_children : m_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    // Ownership is taken out first, so the erase removes an empty pointer and does not destroy the
    // object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    SceneObject::Restructured();
    object.m_parent = nullptr;
    object.m_transform.MarkDirty();
    return owned;
}

void Scene::Attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    object->m_parent = parent;
    object->m_transform.MarkDirty();
    // The parent's scene takes precedence over this one, and the whole subtree follows.
    object->SetSceneRecursive(parent ? *parent->m_scene : *this);
    // Needs `m_parent` set above, since the state depends on the parent's.
    object->RefreshActiveInHierarchy();
    (parent ? parent->m_children : m_roots).push_back(std::move(object));
    SceneObject::Restructured();
}

} // namespace bg
