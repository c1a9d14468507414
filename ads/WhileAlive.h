#pragma once

#include "platform/core/Lifecycle.h"
#include "platform/core/Ref.h"

#include <utility>

/// Wraps `call` so that it runs, given `owner` and then its own arguments, only while `owner`
/// still exists: an SDK completion may arrive after the behaviour that asked for it is gone.
/// What escapes it is reported against `owner`, as from any of its hooks.
template <typename T, typename F> auto WhileAlive(T& owner, F call) {
    return [ref = bg::Ref<T>(owner), call = std::move(call)](auto&&... args) {
        if (T* self = ref.Get())
            bg::Lifecycle::Guarded(*self, [&] { call(*self, std::forward<decltype(args)>(args)...); });
    };
}
