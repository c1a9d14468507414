/*
 * Gives the C library's number parsers the contract of std::from_chars. Input they would accept
 * too freely is refused or cut short first, then the result and stop position are translated back
 * to the caller's range.
 */
#include "platform/core/CharConv.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace bg {
namespace {

template <typename T> T Strto(const char* text, char** end) {
    if constexpr (std::same_as<T, float>)
        return std::strtof(text, end);
    else if constexpr (std::same_as<T, double>)
        return std::strtod(text, end);
    else
        return std::strtold(text, end);
}

bool IsHexPrefix(const char* at, const char* last) {
    return last - at >= 2 && at[0] == '0' && (at[1] == 'x' || at[1] == 'X');
}

} // namespace

template <std::floating_point T>
std::from_chars_result FromCharsByStrtod(const char* first, const char* last, T& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    // strtod would skip spaces, take '+' and read hexadecimal; from_chars does none of these.
    const bool rejected =
        digits == last || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r');
    if (rejected)
        return {first, std::errc::invalid_argument};
    // A "0x" prefix reads as the number 0 followed by other text.
    const std::string text(first, IsHexPrefix(digits, last) ? digits + 1 : last);
    char* end = nullptr;
    // The C parsers set errno on a range error but do not clear it on success, so an old ERANGE
    // would be mistaken for a new one.
    errno = 0;
    const T parsed = Strto<T>(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    // Carries the number of characters read in the copy over to the caller's buffer.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE)
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

// The template body is visible only here, so each supported type must be instantiated for other
// sources to link.
template std::from_chars_result FromCharsByStrtod(const char*, const char*, float&);
template std::from_chars_result FromCharsByStrtod(const char*, const char*, double&);
template std::from_chars_result FromCharsByStrtod(const char*, const char*, long double&);

} // namespace bg
