/*
 * Hands out table slots to objects and recycles them.
 */
#include "platform/core/Object.h"

namespace bg {

Object::Object() {
    if (!s_free.empty()) {
        m_slot = s_free.back();
        s_free.pop_back();
    } else {
        m_slot = static_cast<std::uint32_t>(s_slots.size());
        s_slots.push_back({nullptr, 1});
    }
    s_slots[m_slot].object = this;
}

Object::~Object() {
    Slot& s = s_slots[m_slot];
    s.object = nullptr;
    // A handle made with generation 1 no longer matches 2, even once the slot is reused.
    ++s.generation;
    s_free.push_back(m_slot);
}

std::uint32_t Object::Generation() const {
    return s_slots[m_slot].generation;
}

} // namespace bg
