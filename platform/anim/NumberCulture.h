#pragma once

#include <string>

namespace bg {

/// How whole numbers are written for the player: digits grouped by thousands with the device
/// culture's group separator. English (the default) writes 2000 as "2,000".
class NumberCulture {
public:
    /// Sets the separator the culture groups thousands with ("," English, "." German, " " French).
    static void SetGroupSeparator(std::string separator);
    /// `value` with its thousands grouped: "0", "999", "2,000", "-1,234,567".
    static std::string Grouped(long long value);
};

} // namespace bg
