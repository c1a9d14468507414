#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace bg {

/// Base of everything a Ref can point at (scene objects and components). Each object owns a slot
/// in a process-wide table; the slot's generation changes when the object is deleted, so stale
/// handles read as empty instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t SlotIndex() const { return m_slot; }
    std::uint32_t Generation() const;

    /// The live object at a slot with this generation, or null.
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= s_slots.size())
            return nullptr;
        const Slot& s = s_slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object;
        std::uint32_t generation;
    };
    static inline std::vector<Slot> s_slots{Slot{nullptr, 1}}; // slot 0 is never used: it is the empty handle
    static inline std::vector<std::uint32_t> s_free;
    std::uint32_t m_slot;
};

} // namespace bg
