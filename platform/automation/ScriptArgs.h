#pragma once

#include "platform/automation/ScriptTokenizer.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace bg {

/// A run of tokens of one script line (a command's or a condition's words), with readers that
/// report a malformed word at its column.
class ScriptArgs {
public:
    /// `endColumn` is the column just past the line, named when an argument is missing.
    ScriptArgs(std::span<const ScriptToken> tokens, int endColumn)
        : m_tokens(tokens), m_endColumn(endColumn) {}

    std::size_t Size() const { return m_tokens.size(); }
    const ScriptToken& operator[](std::size_t i) const { return m_tokens[i]; }
    std::span<const ScriptToken> Tokens() const { return m_tokens; }
    /// The tokens from `first` on.
    ScriptArgs From(std::size_t first) const;
    /// The first `count` tokens.
    ScriptArgs First(std::size_t count) const;
    /// Column of token `i`, or the end column when there is none.
    int ColumnOf(std::size_t i) const;
    int EndColumn() const { return m_endColumn; }

    /// Token `i` as a finite number (a leading + is allowed); throws ScriptFailure (bad input).
    double Number(std::size_t i) const;
    /// Token `i` as an integer (a leading + is allowed); throws ScriptFailure (bad input).
    int Integer(std::size_t i) const;
    /// Index of token `i` in `choices`; throws ScriptFailure (bad input) naming them.
    std::size_t Choice(std::size_t i, std::initializer_list<std::string_view> choices) const;

private:
    std::span<const ScriptToken> m_tokens;
    int m_endColumn;
};

} // namespace bg
