#pragma once

#include "platform/store/PreferenceStore.h"

namespace bg::test {

/// A throwaway in-memory preference store, current while this lives. Put it before the engine in a
/// fixture (first base or member) so the scenes' writes while they unload still find it.
class MemoryPreferences {
public:
    MemoryPreferences() { PreferenceStore::SetCurrent(PreferenceStore::Open(":memory:")); }
    ~MemoryPreferences() { PreferenceStore::SetCurrent(nullptr); }
    MemoryPreferences(const MemoryPreferences&) = delete;
    MemoryPreferences& operator=(const MemoryPreferences&) = delete;
};

} // namespace bg::test
