/*
 * Writes whole numbers in groups of three digits. The separator is one string shared by the whole
 * program, read afresh for each number.
 */
#include "platform/anim/NumberCulture.h"

namespace bg {
namespace {
std::string& Separator() {
    static std::string separator = ",";
    return separator;
}
} // namespace

void NumberCulture::SetGroupSeparator(std::string separator) {
    Separator() = std::move(separator);
}

std::string NumberCulture::Grouped(long long value) {
    // Through unsigned so that the most negative value has a magnitude too.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Tests how many digits remain: 1234567 gets separators before indices 1 and 4, where 6
        // and 3 are left.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += Separator();
        out += digits[i];
    }
    return out;
}

} // namespace bg
