/*
 * Checks that a window's size and full-screen state survive from one run to the next through a
 * small JSON file, and that a bad file gives no placement and a warning. A fresh object on the
 * same path plays the part of the next run.
 */
#include "platform/render/WindowMemory.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bg::test {
namespace {

namespace fs = std::filesystem;

class WindowMemoryTest : public ::testing::Test {
protected:
    // The process id keeps test runs going on side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("busgame-window-" + std::to_string(::getpid()));
    // The nested folder does not exist at first, so saving has to create it.
    fs::path file = dir / "nested" / "prefs.window.json";
    ~WindowMemoryTest() override { fs::remove_all(dir); }
};

TEST_F(WindowMemoryTest, ThePlacementIsKeptAcrossRuns) {
    const WindowMemory memory(file.string());
    EXPECT_FALSE(memory.Load()) << "nothing saved yet";
    for (const WindowPlacement placement :
         {WindowPlacement{1600, 900, true}, WindowPlacement{800, 480, false}}) {
        memory.Save(placement);
        EXPECT_EQ(WindowMemory(file.string()).Load(), placement);
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(WindowMemoryTest, AnUnreadableFileOpensTheDefaultWindowWithAWarning) {
    fs::create_directories(file.parent_path());
    // Not JSON, not an object, a missing field, a width too small, a width of the wrong type, and
    // a height too large.
    for (const char* content : {"not json", "[1]", R"({"width": 1280, "height": 720})",
                                R"({"width": 20, "height": 720, "fullscreen": false})",
                                R"({"width": "wide", "height": 720, "fullscreen": false})",
                                R"({"width": 1280, "height": 99999, "fullscreen": true})"}) {
        SCOPED_TRACE(content);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before Load reads it.
        std::ofstream(file) << content;
        Log::ClearCaptured();
        EXPECT_FALSE(WindowMemory(file.string()).Load());
        ASSERT_FALSE(Log::Captured().empty());
        EXPECT_EQ(Log::Captured().back().level, LogLevel::Warning);
    }
}

TEST(WindowMemoryPathTest, EachPreferencesFileHasItsOwnWindowFileAndMemoryNone) {
    EXPECT_EQ(WindowMemory::PathBeside("/data/busgame/prefs.db"), "/data/busgame/prefs.window.json");
    EXPECT_EQ(WindowMemory::PathBeside(":memory:"), "");
    WindowMemory("").Save({1000, 700, false}); // remembers nothing, writes nothing
    EXPECT_FALSE(WindowMemory("").Load());
}

} // namespace
} // namespace bg::test
