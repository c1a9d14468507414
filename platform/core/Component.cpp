/*
 * Hands a component's transform, enabling and class queries on to its owner, the lifecycle and the
 * registry.
 */
#include "platform/core/Component.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace bg {

Transform& Component::GetTransform() const {
    return m_owner->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    Lifecycle::SetEnabled(*this, enabled);
}

const ClassInfo* Component::Class() const {
    // Typeid on the object itself gives the derived class, not Component.
    return Registry::Global().Find(typeid(*this));
}

std::string Component::ClassName() const {
    const ClassInfo* info = Class();
    return info ? info->name : DemangledName(typeid(*this));
}

} // namespace bg
