#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// The first T on `object`, kept in `cache` so that later calls skip the search (a dynamic cast
/// per component) while it exists; null while the object has none.
template <typename T> T* CachedComponent(bg::Ref<T>& cache, const bg::SceneObject& object) {
    if (T* found = cache.Get())
        return found;
    T* found = object.GetComponent<T>();
    cache = found;
    return found;
}
