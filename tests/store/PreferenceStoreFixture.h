/*
 * Gives each store test its own temporary folder and an emptied log capture, and removes the
 * folder afterwards. Tests open their stores on m_path and use DamagedFiles to find files that the
 * store has moved aside.
 */
#pragma once
// The store tests' fixture: a fresh folder for each test's store file.

#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bg::store_test {

namespace fs = std::filesystem;

// prefs.db.damaged-<YYYYMMDD-HHMMSS>, with -<N> when that name was taken.
inline bool IsDamagedName(std::string_view name) {
    constexpr std::string_view kPattern = "prefs.db.damaged-########-######";
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto matches = [&](char p, char c) { return p == '#' ? isDigit(c) : c == p; };
    // The length is checked first because std::equal reads as many characters of the name as the
    // pattern has.
    if (name.size() < kPattern.size() || !std::equal(kPattern.begin(), kPattern.end(), name.begin(), matches))
        return false;
    // "-2" is accepted, but "-wal" is not, so a write-ahead log moved along with its store is not
    // counted as a second damaged file.
    const std::string_view rest = name.substr(kPattern.size());
    return rest.empty() ||
           (rest.size() > 1 && rest[0] == '-' && std::all_of(rest.begin() + 1, rest.end(), isDigit));
}

class PreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "bg_store_XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable local string.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        m_dir = dir;
        m_path = (m_dir / "prefs.db").string();
        Log::ClearCaptured();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (IsDamagedName(entry.path().filename().string()))
                found.push_back(entry.path());
        return found;
    }

    fs::path m_dir;
    std::string m_path;
};

} // namespace bg::store_test
