#pragma once

#include "platform/core/Registry.h"

#include <charconv>
#include <string>

/// Registers `fn` as a button and console operation whose selection string is read as a unit
/// index; a string that is not a whole number does nothing.
template <typename T> void AddIndexOperation(bg::ClassInfo& info, std::string name, void (T::*fn)(int)) {
    info.operations.push_back({std::move(name), true, [fn](void* self, const std::string& argument) {
                                   int index = 0;
                                   const char* end = argument.data() + argument.size();
                                   const auto [ptr, ec] = std::from_chars(argument.data(), end, index);
                                   if (argument.empty() || ec != std::errc() || ptr != end)
                                       return;
                                   (static_cast<T*>(self)->*fn)(index);
                               }});
}
