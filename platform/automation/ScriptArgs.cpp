/*
 * Reads the words of a script line as numbers, integers or choices, and cuts the line into smaller
 * views that keep correct columns for messages. The readers index the tokens unchecked, so the
 * word count must be verified before they are called.
 */
#include "platform/automation/ScriptArgs.h"

#include "platform/automation/ScriptFailure.h"
#include "platform/core/CharConv.h"

#include <cmath>

namespace bg {
namespace {

// The whole text must be used up: "+5" gives 5, while "5x" fails because parsing stops early. A
// lone "+" is kept and fails.
template <typename T> bool ParseWhole(std::string_view text, T& out) {
    if (text.size() > 1 && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, error] = FromChars(text.data(), end, out);
    return error == std::errc{} && stop == end;
}

} // namespace

ScriptArgs ScriptArgs::From(std::size_t first) const {
    return {m_tokens.subspan(std::min(first, m_tokens.size())), m_endColumn};
}

ScriptArgs ScriptArgs::First(std::size_t count) const {
    count = std::min(count, m_tokens.size());
    // The first dropped token's column becomes the new end, so a word missing from the shortened
    // run is reported there.
    return {m_tokens.first(count), ColumnOf(count)};
}

int ScriptArgs::ColumnOf(std::size_t i) const {
    return i < m_tokens.size() ? m_tokens[i].column : m_endColumn;
}

double ScriptArgs::Number(std::size_t i) const {
    double value = 0;
    // Text such as "inf" or "nan" can parse as a double, hence the finite test.
    if (!ParseWhole(m_tokens[i].text, value) || !std::isfinite(value))
        throw ScriptFailure::BadInput(ColumnOf(i), "expected a number, got '" + m_tokens[i].text + "'");
    return value;
}

int ScriptArgs::Integer(std::size_t i) const {
    int value = 0;
    if (!ParseWhole(m_tokens[i].text, value))
        throw ScriptFailure::BadInput(ColumnOf(i), "expected an integer, got '" + m_tokens[i].text + "'");
    return value;
}

std::size_t ScriptArgs::Choice(std::size_t i, std::initializer_list<std::string_view> choices) const {
    std::string names;
    std::size_t index = 0;
    for (std::string_view choice : choices) {
        if (choice == m_tokens[i].text)
            return index;
        names += (index++ ? " or " : "") + std::string(choice);
    }
    throw ScriptFailure::BadInput(ColumnOf(i), "expected " + names + ", got '" + m_tokens[i].text + "'");
}

} // namespace bg
