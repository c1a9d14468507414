/*
 * Copies an object tree in three passes. The tree is first cloned into a private staging scene
 * while a table records which copy stands for which original. References in the copied fields are
 * then redirected through that table, and last the finished copy moves to its target scene, is
 * placed and is activated.
 */
#include "platform/core/Instantiate.h"

#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace bg {
namespace {

// Kept for the remap pass, which needs the class info to find the reference fields of each copy.
struct CopiedComponent {
    const ClassInfo* info;
    Component* copy;
};

// Parents are cloned before their children, and each object and copied component enters the table,
// so references to either kind can be redirected.
SceneObject& CloneTree(const SceneObject& src, Scene& staging, SceneObject* parent, RemapTable& table,
                       std::vector<CopiedComponent>& copies) {
    SceneObject& dst = staging.CreateObject(src.Name(), parent);
    table[&src] = &dst;
    dst.SetTag(src.Tag());
    dst.SetActive(src.ActiveSelf());
    Transform& t = dst.GetTransform();
    t.SetLocalPosition(src.GetTransform().LocalPosition());
    t.SetLocalRotation(src.GetTransform().LocalRotation());
    t.SetLocalScale(src.GetTransform().LocalScale());
    for (std::size_t i = 0; i < src.ComponentCount(); ++i) {
        Component& from = src.ComponentAt(i);
        const ClassInfo* info = from.Class();
        // Without class info there is no factory and no field list to copy with.
        if (!info || !info->create) {
            Log::Warning("Instantiate: {} on '{}' is not a registered class and is not copied",
                         from.ClassName(), src.Path());
            continue;
        }
        Component& to = dst.AddComponent(info->create());
        to.SetEnabled(from.Enabled());
        void* fromSelf = info->self(&from);
        void* toSelf = info->self(&to);
        // Static fields belong to the class, not to the instance, so there is nothing to copy.
        for (const FieldInfo& f : info->fields)
            if (!f.isStatic)
                f.type->copy(f.address(toSelf), f.address(fromSelf));
        table[&from] = &to;
        copies.push_back({info, &to});
    }
    for (std::size_t i = 0; i < src.ChildCount(); ++i)
        CloneTree(src.Child(i), staging, &dst, table, copies);
    return dst;
}

SceneObject& Place(const SceneObject& original, SceneObject* parent, const Vector3* position,
                   const Quaternion* rotation) {
    Scene staging("Instantiate");
    RemapTable table;
    std::vector<CopiedComponent> copies;
    SceneObject& copy = CloneTree(original, staging, nullptr, table, copies);
    // This waits for the whole tree, because a field may refer to an object cloned after its own
    // component.
    for (const CopiedComponent& c : copies)
        ForEachRef(*c.info, c.info->self(c.copy),
                   [&](const TypeOps& type, void* field) { type.remap(field, table); });

    Scene& target = parent ? parent->GetScene() : Engine::Get().ActiveScene();
    // Cloning has ended by now, so a parent lying inside the original does not get copied into
    // itself.
    target.Attach(staging.Detach(copy), parent);
    // Done after attaching, since a world position depends on the parent; when null, the local
    // values set by CloneTree stay.
    if (position)
        copy.GetTransform().SetPosition(*position);
    if (rotation)
        copy.GetTransform().SetRotation(*rotation);
    // Activation comes last so that hooks see remapped references and the final placement.
    if (target.IsLive() && copy.ActiveInHierarchy())
        Lifecycle::Activate(copy);
    return copy;
}

} // namespace

SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    return Place(original, parent, &position, &rotation);
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    return Place(original, parent, nullptr, nullptr);
}

} // namespace bg
