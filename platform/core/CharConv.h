#pragma once
// std::from_chars for every number type the game reads. Some standard libraries lack the
// floating-point overloads; there the C library parses, with from_chars' rules kept.

#include <charconv>
#include <concepts>

namespace bg {

/// Parses a floating-point number as std::from_chars does (general format, no leading space or
/// '+', value left untouched on failure), through strtod.
template <std::floating_point T>
std::from_chars_result FromCharsByStrtod(const char* first, const char* last, T& value);

template <typename T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::floating_point<T>)
        return FromCharsByStrtod(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

} // namespace bg
