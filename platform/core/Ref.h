#pragma once

#include "platform/core/MissingReference.h"
#include "platform/core/Object.h"

#include <concepts>
#include <cstddef>
#include <typeinfo>

namespace bg {

std::string DemangledName(const std::type_info& type);

/// A handle to a scene object or component that reads as empty once its target is destroyed.
/// `->` and `*` on an empty Ref throw MissingReference; test with `if (ref)` first where the
/// target may be gone.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            m_slot = target->SlotIndex();
            m_generation = target->Generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null when it no longer exists.
    T* Get() const { return static_cast<T*>(Object::Lookup(m_slot, m_generation)); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    /// True when both handles were made from the same target (even if it is gone now).
    bool operator==(const Ref& other) const = default;
    bool operator==(const T* target) const { return Get() == target; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p)
            throw MissingReference(this, DemangledName(typeid(T)));
        return *p;
    }

    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

} // namespace bg
