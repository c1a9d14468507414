#include "app/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bg {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::optional<LaunchOptions> options;
    int exitCode = -1;
    std::string errors;
};

Outcome Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "busgame");
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    Outcome out;
    testing::internal::CaptureStderr();
    out.options = CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out.exitCode);
    out.errors = testing::internal::GetCapturedStderr();
    return out;
}

TEST(CommandLineTest, OutOfRangeValuesStopBeforeAnythingStarts) {
    struct Case {
        std::vector<std::string> words;
        const char* message; // a part of the one-line complaint
    };
    const Case cases[] = {
        {{"--dt", "0"}, "expected seconds from 0.0001 to 1"},
        {{"--dt", "-0.1"}, "expected seconds"},
        {{"--dt", "nan"}, "expected seconds"},
        {{"--dt", "inf"}, "expected seconds"},
        {{"--dt", "2"}, "expected seconds"},
        {{"--dt", "0.00001"}, "expected seconds"},
        {{"--level", "0"}, "expected a whole number from 1 to 5, got '0'"},
        {{"--level", "6"}, "from 1 to 5"},
        {{"--level", "2.5"}, "from 1 to 5"},
        {{"--bus", "4"}, "from 1 to 3"},
        {{"--bus", "-1"}, "from 1 to 3"},
        {{"--weather", "0"}, "from 1 to 3"},
        {{"--mode", "2"}, "from 0 to 1"},
        {{"--level", "99999999999"}, "from 1 to 5"},
        {{"--prefs", ""}, "no file named"},
        {{"--prefs", "/dev/null"}, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const Outcome out = Parse(c.words);
        EXPECT_FALSE(out.options);
        EXPECT_EQ(out.exitCode, 2);
        EXPECT_THAT(out.errors, testing::HasSubstr(c.message));
    }
}

TEST(CommandLineTest, ValuesInRangeAreTaken) {
    const Outcome out = Parse({"--dt", "0.0001", "--level", "5", "--bus", "3", "--weather", "3", "--mode",
                               "0", "--prefs", ":memory:"});
    ASSERT_TRUE(out.options) << out.errors;
    EXPECT_FLOAT_EQ(out.options->frameSeconds, 0.0001f);
    EXPECT_EQ(out.options->level, 5);
    EXPECT_EQ(out.options->bus, 3);
    EXPECT_EQ(out.options->weather, 3);
    EXPECT_EQ(out.options->mode, 0);
    EXPECT_TRUE(Parse({"--dt", "1", "--level", "1", "--bus", "1", "--weather", "1", "--mode", "1"}).options);
}

TEST(CommandLineTest, PrefsNamingAFolderLeavesTheFolderAlone) {
    std::string dir = (fs::temp_directory_path() / "bg_cmdline_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const fs::path folder = fs::path(dir) / "prefs.db";
    fs::create_directory(folder);
    std::ofstream(folder / "kept") << "mine";

    const Outcome out = Parse({"--prefs", folder.string()});
    EXPECT_FALSE(out.options);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_THAT(out.errors, testing::HasSubstr("it is a folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "nothing moved aside";
    EXPECT_TRUE(fs::exists(folder / "kept"));
    fs::remove_all(dir);
}

} // namespace
} // namespace bg
