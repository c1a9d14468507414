/*
 * Cuts one script line into words in a single left-to-right pass, with one index shared by the
 * main loop and the two word readers. Each reader starts on a word's first character and leaves
 * the index just past the word, so every round of the loop moves forward.
 */
#include "platform/automation/ScriptTokenizer.h"

#include "platform/automation/ScriptFailure.h"

namespace bg {
namespace {

// Counting '\r' as space keeps a Windows line ending out of the last word.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

int Column(std::size_t index) {
    return static_cast<int>(index) + 1;
}

// Reads the quoted word starting at line[i] == '"'; leaves i after the closing quote.
ScriptToken ReadQuoted(std::string_view line, std::size_t& i) {
    ScriptToken token{{}, Column(i), true};
    for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // The next word may not touch the quote: "a"b fails at column 4, where the b stands.
            ++i;
            if (i < line.size() && !IsSpace(line[i]))
                throw ScriptFailure::BadInput(Column(i), "expected a space after the closing quote");
            return token;
        }
        if (c == '\\') {
            if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
                throw ScriptFailure::BadInput(Column(i), "unknown escape; only \\\" and \\\\ are allowed");
            // Steps onto the escaped character so that it is appended below without passing the
            // closing-quote test: "a\"b" yields a"b.
            ++i;
        }
        token.text += line[i];
    }
    throw ScriptFailure::BadInput(token.column, "unterminated string");
}

// Quotes inside a bare word are kept as they are: {"ref":"Canvas/Play"} is one word.
ScriptToken ReadBare(std::string_view line, std::size_t& i) {
    ScriptToken token{{}, Column(i), false};
    for (; i < line.size() && !IsSpace(line[i]); ++i)
        token.text += line[i];
    return token;
}

} // namespace

std::vector<ScriptToken> TokenizeScriptLine(std::string_view line) {
    std::vector<ScriptToken> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        // A # starts a comment only before the first word; in "log #1" the second word is kept as
        // #1.
        if (i >= line.size() || (tokens.empty() && line[i] == '#'))
            return tokens;
        tokens.push_back(line[i] == '"' ? ReadQuoted(line, i) : ReadBare(line, i));
    }
}

} // namespace bg
