/*
 * Checks how one script line is split into words, each with its column and a flag for quoting. One
 * test compares the tokens of valid lines, the other the column and message of the ScriptFailure
 * thrown for faulty ones. Neither needs an engine or a scene.
 */
#include "platform/automation/ScriptTokenizer.h"
#include "platform/automation/ScriptFailure.h"

#include <gtest/gtest.h>

namespace bg {
namespace {

// An expected token. The text is without its outer quotes and with escapes resolved; the column
// counts from 1 and, for a quoted word, is that of the opening quote. The flag tells a quoted
// empty string from no word at all.
struct Word {
    std::string text;
    int column;
    bool quoted;
};

TEST(ScriptTokenizer, SplitsWordsAndQuotedStrings) {
    // A tab counts as one column, which puts Canvas/Play at 11 in the second case. A trailing
    // carriage return is dropped, and quotes inside a word, as in the JSON case, neither split it
    // nor mark it as quoted.
    const struct {
        std::string line;
        std::vector<Word> words;
    } cases[] = {
        {"frames 5", {{"frames", 1, false}, {"5", 8, false}}},
        {"  click \t Canvas/Play  ", {{"click", 3, false}, {"Canvas/Play", 11, false}}},
        {"type Name \"hello world\"", {{"type", 1, false}, {"Name", 6, false}, {"hello world", 11, true}}},
        {R"(log "say \"hi\" \\ now")", {{"log", 1, false}, {R"(say "hi" \ now)", 5, true}}},
        {"text Title \"\"", {{"text", 1, false}, {"Title", 6, false}, {"", 12, true}}},
        {"set @Probe.list [1,2]\r", {{"set", 1, false}, {"@Probe.list", 5, false}, {"[1,2]", 17, false}}},
        {R"(set @Probe.label {"ref":"Canvas/Title"})",
         {{"set", 1, false}, {"@Probe.label", 5, false}, {R"({"ref":"Canvas/Title"})", 18, false}}},
        // Only whole lines are comments: a later # is part of the word.
        {"set @Probe.name #1", {{"set", 1, false}, {"@Probe.name", 5, false}, {"#1", 17, false}}},
        {"# a comment", {}},
        {"   # indented comment", {}},
        {"", {}},
        {" \t ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<ScriptToken> tokens = TokenizeScriptLine(c.line);
        // Stops here on a different count, because the loop indexes both lists together.
        ASSERT_EQ(tokens.size(), c.words.size());
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].text, c.words[i].text);
            EXPECT_EQ(tokens[i].column, c.words[i].column);
            EXPECT_EQ(tokens[i].quoted, c.words[i].quoted);
        }
    }
}

TEST(ScriptTokenizer, ReportsTheColumnOfAFault) {
    // An unterminated string is reported at its opening quote, a bad escape at its backslash. A
    // lone backslash at the end of the line counts as a bad escape, not as a missing quote.
    const struct {
        std::string line;
        int column;
        std::string message;
    } cases[] = {
        {"log \"unterminated", 5, "unterminated string"},
        {R"(log "a \n b")", 8, "unknown escape"},
        {R"(log "ends with \)", 16, "unknown escape"},
        {"log \"ab\"c", 9, "expected a space after the closing quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            TokenizeScriptLine(c.line);
            ADD_FAILURE() << "no failure";
        } catch (const ScriptFailure& e) {
            EXPECT_EQ(e.ExitCode(), kExitBadInput);
            EXPECT_EQ(e.Column(), c.column);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace bg
