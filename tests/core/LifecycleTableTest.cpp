#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The lifecycle table heading Behaviour.h is read by people: it must stay a table, fenced off from
// the formatter that once reflowed it into one block.
TEST(LifecycleTableTest, BehaviourHeaderKeepsItsLifecycleTableAsATable) {
    std::ifstream header(std::filesystem::path(BUSGAME_SOURCE_DIR) / "platform" / "core" / "Behaviour.h");
    ASSERT_TRUE(header) << "Behaviour.h not found";
    std::vector<std::string> rows;
    bool inside = false;
    for (std::string line; std::getline(header, line);) {
        if (line == "// clang-format off")
            inside = true;
        else if (line == "// clang-format on")
            break;
        else if (inside)
            rows.push_back(line);
    }
    ASSERT_GE(rows.size(), 13u) << "a header, a rule and a row per hook, between clang-format off and on";
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row.rfind("// |", 0), 0u);
        EXPECT_EQ(std::count(row.begin(), row.end(), '|'), 4);
        EXPECT_EQ(row.size(), rows.front().size()) << "columns line up";
    }
    for (const char* hook :
         {"OnCreated", "OnEnabled", "OnFirstActive", "OnFrame", "OnDisabled", "OnDestroyed"})
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& r) {
            return r.find(hook) != std::string::npos;
        })) << hook;
}

} // namespace
