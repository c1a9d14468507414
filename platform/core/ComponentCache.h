#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace bg {

/// The first T on an object, for code that needs it every step: looked up again only while there
/// is none, or once the one found is destroyed.
template <typename T> class ComponentCache {
public:
    T* Of(const SceneObject& object) const {
        if (T* found = m_found.Get())
            return found;
        m_found = object.GetComponent<T>();
        return m_found.Get();
    }

private:
    mutable Ref<T> m_found;
};

} // namespace bg
