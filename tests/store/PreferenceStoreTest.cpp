/*
 * Checks the preference store from the outside: what it returns, what reaches its SQLite file, and
 * what it does with files that are damaged, read-only or hold odd values. Most tests write through
 * one store, close it or commit, and open another on the same path to see what was really stored.
 * Others change the file's bytes or rows behind the store's back before opening it. Captured log
 * lines are part of the checked behaviour, so tests clear them right before the step they examine.
 */
#include "tests/store/PreferenceStoreFixture.h"

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>

namespace bg {

// Lets googletest print entries readably in failure messages. It is found by argument-dependent
// lookup, so it must stay in namespace bg and not move into the unnamed one.
void PrintTo(const PreferenceEntry& e, std::ostream* os) {
    *os << e.key << '=' << (e.isInt ? "int " : "string ") << e.text;
}

namespace {

using namespace store_test;

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before anyone opens it again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(PreferenceStoreTest, ValuesKeepTheirKindAcrossReopen) {
    struct Case {
        const char* key;
        std::optional<int> number; // set when the key holds an integer
        std::string text;          // the string value otherwise
    };
    const Case cases[] = {
        {"coins", 250, ""},
        {"lowest", INT_MIN, ""},
        {"highest", INT_MAX, ""},
        {"name", std::nullopt, "Driver"},
        {"digits", std::nullopt, "42"}, // looks like a number, must stay a string (though it reads as 42)
        {"blank", std::nullopt, ""},    // present, yet reads like a missing key
        {"quoted", std::nullopt, "it's'); DROP TABLE prefs; --"},
        {"unicode", std::nullopt, "Stra\u00dfe \U0001F68C"},
    };
    // Neither "a" nor "b" exists yet, so opening the store has to create the folders as well.
    const std::string nested = (m_dir / "a" / "b" / "prefs.db").string();
    std::vector<PreferenceEntry> written;
    {
        auto store = PreferenceStore::Open(nested);
        for (const Case& c : cases)
            c.number ? store->SetInt(c.key, *c.number) : store->SetString(c.key, c.text);
        // Taken before the commit, so the comparison after reopening covers pending values against
        // stored ones.
        written = store->Entries();
        store->Commit();
    }
    auto store = PreferenceStore::Open(nested);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A string that spells a number can be read as one, so "42" gives 42 while "Driver" gives
        // 0. The reverse does not work: an integer read as a string gives an empty one.
        EXPECT_EQ(store->GetInt(c.key), c.number.value_or(c.text == "42" ? 42 : 0));
        EXPECT_EQ(store->GetString(c.key), c.number ? "" : c.text);
    }
    EXPECT_EQ(store->Entries(), written);
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_FALSE(store->HasPending());
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(PreferenceStoreTest, LatestWriteDecidesTheKind) {
    {
        auto store = PreferenceStore::Open(m_path);
        store->SetInt("bus", 3);
        // Both writes are still pending here, and the later one must replace the earlier instead
        // of living beside it under another kind.
        store->SetString("bus", "red");
        EXPECT_EQ(store->GetInt("bus"), 0);
        store->SetString("door", "open");
        store->Commit();
        // Not committed on purpose: the store saves it when the scope ends, over the string that
        // is already in the file.
        store->SetInt("door", 1);
    }
    auto store = PreferenceStore::Open(m_path);
    EXPECT_EQ(store->GetString("bus"), "red");
    EXPECT_EQ(store->GetInt("door"), 1);
    EXPECT_EQ(store->GetString("door"), "");
}

TEST_F(PreferenceStoreTest, EntriesAreSortedByKeyWithIntsAsDecimal) {
    // SQLite's name for a database in memory, so this test touches no file.
    auto store = PreferenceStore::Open(":memory:");
    store->SetInt("b", 2);
    store->SetString("a", "x");
    store->SetInt("c", -7);
    // The order comes from the keys, not from the writes, as "b" was set first. An integer also
    // carries its decimal text, and a string has 0 as its number.
    EXPECT_THAT(store->Entries(),
                testing::ElementsAre(PreferenceEntry{"a", false, 0, "x"}, PreferenceEntry{"b", true, 2, "2"},
                                     PreferenceEntry{"c", true, -7, "-7"}));
}

TEST_F(PreferenceStoreTest, WritesAreSeenAtOnceButReachTheFileOnlyOnCommit) {
    auto writer = PreferenceStore::Open(m_path);
    EXPECT_FALSE(writer->HasPending());
    writer->SetInt("coins", 10);
    writer->SetString("bus", "red");
    EXPECT_EQ(writer->GetInt("coins"), 10);
    EXPECT_EQ(writer->GetString("bus"), "red");
    EXPECT_TRUE(writer->HasPending());

    // Opens a second store on the file while the first still has uncommitted changes.
    EXPECT_TRUE(PreferenceStore::Open(m_path)->Entries().empty());

    writer->Commit();
    EXPECT_FALSE(writer->HasPending());
    writer->SetInt("coins", 10);
    EXPECT_FALSE(writer->HasPending()) << "rewriting the same value every frame costs nothing";
    auto reader = PreferenceStore::Open(m_path);
    EXPECT_EQ(reader->GetInt("coins"), 10);
    EXPECT_EQ(reader->GetString("bus"), "red");
}

// Covers two ways for a store to go without a Commit: leaving its scope, and being replaced as the
// current store.
TEST_F(PreferenceStoreTest, PendingChangesAreStoredWhenTheStoreGoes) {
    {
        auto store = PreferenceStore::Open(m_path);
        store->SetInt("closed", 1);
    }
    PreferenceStore::SetCurrent(PreferenceStore::Open(m_path));
    PreferenceStore::Current().SetInt("replaced", 2);
    // Closes the current store, which writes "replaced" to the file. The reopened store below
    // depends on that.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_THROW(PreferenceStore::Current(), std::logic_error)
        << "a reset current store is closed, not a fresh one";

    auto store = PreferenceStore::Open(m_path);
    EXPECT_EQ(store->GetInt("closed"), 1);
    EXPECT_EQ(store->GetInt("replaced"), 2);
}

// Builds a real store file, then spoils it with `spoil`.
std::string SpoiltStore(const std::string& path, void (*spoil)(std::string& bytes)) {
    {
        // The inner scope closes the store and so writes the 50 rows before the file is read.
        auto store = PreferenceStore::Open(path);
        for (int i = 0; i < 50; ++i)
            store->SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // Only the returned copy is spoilt. The file itself stays sound until the caller writes the
    // bytes back.
    std::string bytes = ReadBytes(path);
    spoil(bytes);
    return bytes;
}

void ReplaceAll(std::string& bytes, const std::string& from, const std::string& to) {
    // The search resumes at the replaced spot, so the new text must not contain the old or the
    // loop would not end. Callers also pass texts of equal length, which keeps every offset in the
    // database file valid.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
        bytes.replace(at, from.size(), to);
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsFresh) {
    struct Case {
        const char* name;
        std::string (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"not a database", [](const std::string&) { return std::string(3000, '\x5a') + "garbage"; }},
        {"scribbled table page", // page 2 holds the table
         [](const std::string& path) {
             // With 4096-byte pages, page 2 starts at byte 4096. Skipping 8 more leaves its header
             // intact, so the page still looks like a table page while its contents are ruined.
             return SpoiltStore(path, [](std::string& b) { b.replace(4096 + 8, 1000, 1000, '\xab'); });
         }},
        {"other tables only",
         [](const std::string& path) {
             // Both names have five letters, so the file remains a well-formed database that
             // merely lacks the expected table.
             return SpoiltStore(path, [](std::string& b) { ReplaceAll(b, "prefs", "other"); });
         }},
        {"wrong columns",
         [](const std::string& path) {
             // Changes the column's name in the stored schema and nothing else about the layout.
             return SpoiltStore(path, [](std::string& b) { ReplaceAll(b, "key TEXT", "kez TEXT"); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.make(m_path);
        const std::string walBytes = "a write-ahead log that must survive";
        WriteBytes(m_path, bytes);
        WriteBytes(m_path + "-wal", walBytes);
        // Drops what was logged while the damaged file was being made, so only the opening below
        // is judged.
        Log::ClearCaptured();

        auto store = PreferenceStore::Open(m_path);
        EXPECT_TRUE(store->Entries().empty());
        store->SetInt("fresh", 1);
        store->Commit();
        // The replacement must be a working store on the original path, not just one in memory.
        EXPECT_EQ(PreferenceStore::Open(m_path)->GetInt("fresh"), 1);

        const auto damaged = DamagedFiles();
        // An assertion that stops the test, because damaged[0] is used right after it.
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(ReadBytes(damaged[0]), bytes);
        EXPECT_EQ(ReadBytes(damaged[0].string() + "-wal"), walBytes);
        const auto& lines = Log::Captured();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
            // The space after the path matters: the damaged file's name begins with the same path,
            // and without the space that name alone would satisfy both searches.
            return l.level == LogLevel::Warning && l.text.find(m_path + " ") != std::string::npos &&
                   l.text.find(damaged[0].string()) != std::string::npos;
        })) << "a warning names both files";

        // Closed before the folder is emptied, so the store cannot write anything into the next
        // case.
        store.reset();
        for (const auto& entry : fs::directory_iterator(m_dir))
            fs::remove_all(entry.path());
    }
}

TEST_F(PreferenceStoreTest, DamagedFilesAreNeverOverwritten) {
    // Two in the same second must not share a name.
    WriteBytes(m_path, "first damaged file");
    PreferenceStore::Open(m_path).reset();
    // Clears the way for a second damaged file on the same path.
    fs::remove(m_path);
    WriteBytes(m_path, "second damaged file");
    PreferenceStore::Open(m_path).reset();

    std::vector<std::string> contents;
    for (const auto& path : DamagedFiles())
        contents.push_back(ReadBytes(path));
    // Compared without order, since a directory listing promises none.
    EXPECT_THAT(contents, testing::UnorderedElementsAre("first damaged file", "second damaged file"));
}

// Writes raw SQL into a store file, past the store's own checks on what it writes.
void ExecRaw(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A fatal assertion is possible here only because the function returns void.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Opens the file read-only, so the check cannot alter what it examines. The result is "ok" for a
// sound database, otherwise SQLite's first complaint or a word telling how far the attempt got.
std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "unopened";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        result = "unreadable";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    // Needed even after a failed open, because SQLite usually hands out a handle then too.
    sqlite3_close(db);
    return result;
}

// An empty part matches every line of the given level.
int CountLines(LogLevel level, std::string_view part) {
    const auto& lines = Log::Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(part) != std::string::npos;
    }));
}

TEST_F(PreferenceStoreTest, StoredValuesOutOfRangeReadAsTheNearestValidOneWithOneLine) {
    constexpr IntPreference kCoins{"coins", 0, 999999999};
    constexpr IntPreference kDay{"Day", 0, 6};
    constexpr IntPreference kLevels{"levels", 0, 5};
    struct Case {
        const char* stored; // SQL literal
        IntPreference preference;
        int expected;
    };
    // A number outside the range goes to the nearer end: 50 for kDay becomes 6 and -5 coins become
    // 0. Numeric text is converted, the fraction 1.5 becomes 2, and text or bytes without a usable
    // number read as 0. In the last row the low 32 bits are 1, so a plain cast would hide the
    // overflow; without explicit bounds the value ends at the largest int.
    const Case cases[] = {
        {"1099511627776", kCoins, 999999999}, // 2^40
        {"-5", kCoins, 0},
        {"'1500'", kCoins, 1500}, // coins as text
        {"1.5", kCoins, 2},       // a fraction
        {"'2.4e3'", kCoins, 2400},
        {"'lots'", kCoins, 0},
        {"'nan'", kCoins, 0},
        {"x'00ff'", kCoins, 0},
        {"50", kDay, 6},
        {"-1", kDay, 0},
        {"6", kLevels, 5},
        {"9223372036854775807", kLevels, 5},
        {"'-1e300'", kLevels, 0},
        {"4294967297", IntPreference{"Bus_1"}, 2147483647}, // 2^32 + 1 must not pass for 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        { PreferenceStore::Open(m_path)->SetString("name", "Driver"); }
        // Adds a second row beside "name", which is why two entries are expected at the end.
        ExecRaw(m_path,
                fmt::format("REPLACE INTO prefs VALUES('{}', {})", c.preference.key, c.stored).c_str());
        Log::ClearCaptured();
        auto store = PreferenceStore::Open(m_path);
        EXPECT_EQ(store->GetInt(c.preference), c.expected);
        // The repeated read must give the same value without logging a second line.
        EXPECT_EQ(store->GetInt(c.preference), c.expected);
        EXPECT_EQ(CountLines(LogLevel::Info, fmt::format("\"{}\"", c.preference.key)), 1)
            << "one line, naming the key";
        EXPECT_EQ(Log::Captured().size(), 1u);
        store.reset();
        EXPECT_EQ(IntegrityOf(m_path), "ok");
        EXPECT_EQ(PreferenceStore::Open(m_path)->Entries().size(), 2u) << "a read rewrites nothing";
        // Every case needs a file without the previous case's row.
        fs::remove(m_path);
    }
}

TEST_F(PreferenceStoreTest, RangedWritesSaturateAndValidValuesReadQuietly) {
    constexpr IntPreference kCoins{"coins", 0, 999999999};
    auto store = PreferenceStore::Open(":memory:");
    EXPECT_EQ(store->GetInt(kCoins), 0) << "missing";
    // A missing key counts as 0, which lies below the range 3 to 9, so the nearest valid value is
    // 3.
    EXPECT_EQ(store->GetInt(IntPreference{"offset", 3, 9}), 3) << "missing reads the valid value nearest 0";
    store->SetInt(kCoins, 999999999);
    // The sum is 1000001999, still within int, so it is SetInt that brings it back to the maximum
    // and not an overflow.
    store->SetInt(kCoins, store->GetInt(kCoins) + 2000);
    EXPECT_EQ(store->GetInt(kCoins), 999999999);
    store->SetInt(kCoins, -20);
    EXPECT_EQ(store->GetInt(kCoins), 0);
    // Saturating a write is ordinary use and logs nothing, unlike reading a stored value that is
    // out of range.
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(PreferenceStoreTest, PathsThatCanHoldNoStoreAreLeftAlone) {
    const fs::path folder = m_dir / "prefs.db";
    fs::create_directory(folder);
    WriteBytes(folder / "inside", "kept");
    // A folder and a device are not damaged stores, so they must be neither moved aside nor
    // replaced.
    for (const std::string& path : {folder.string(), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        Log::ClearCaptured();
        auto store = PreferenceStore::Open(path);
        store->SetInt("coins", 5);
        store->Commit();
        EXPECT_EQ(store->GetInt("coins"), 5) << "kept in memory for the session";
        EXPECT_EQ(CountLines(LogLevel::Error, path), 1);
    }
    EXPECT_EQ(ReadBytes(folder / "inside"), "kept");
    EXPECT_TRUE(DamagedFiles().empty());
    // The folder named prefs.db is still the only entry, so no side files were left next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// Runs `body` as an unprivileged user when the tests run as root, for whom nothing is read-only.
// Returns false when a check inside failed.
bool AsUnprivileged(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return !testing::Test::HasFailure();
    }
    // Giving up root cannot be undone, so it happens in a child process, and the tests after this
    // one keep their rights.
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group has to change first, because without the root user id the process may no
        // longer change it.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(3);
        body();
        // The child's check results live in its own memory, so only the exit code can carry them
        // to the parent. _exit also keeps the child from running the remaining tests.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PreferenceStoreTest, ReadOnlyStoreIsPlayedInMemoryAndLeftAsItWas) {
    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms file;
    };
    // Either restriction alone must be enough: a file that cannot be written, or a writable file
    // in a folder where nothing can be created.
    const Case cases[] = {
        {"read-only file", fs::perms::all,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        {"read-only folder",
         fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
             fs::perms::others_exec,
         fs::perms::all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto store = PreferenceStore::Open(m_path);
            store->SetInt("coins", 250);
            store->SetString("name", "Driver");
        }
        const std::string bytes = ReadBytes(m_path);
        fs::permissions(m_path, c.file);
        // mkdtemp opens the folder to its owner only, so both cases also grant others access.
        // Otherwise the unprivileged child could not reach the file at all.
        fs::permissions(m_dir, c.folder);

        EXPECT_TRUE(AsUnprivileged([&] {
            Log::ClearCaptured();
            auto store = PreferenceStore::Open(m_path);
            EXPECT_EQ(store->GetInt("coins"), 250);
            EXPECT_EQ(store->GetString("name"), "Driver");
            store->SetInt("coins", 550);
            store->Commit();
            // The commit counts as done although the file is unchanged: the new value lives in
            // memory for as long as this store does.
            EXPECT_FALSE(store->HasPending());
            EXPECT_EQ(store->GetInt("coins"), 550);
            store.reset();
            EXPECT_EQ(CountLines(LogLevel::Warning, "progress will not be saved"), 1);
            EXPECT_EQ(CountLines(LogLevel::Error, ""), 0);
        }));
        // Gives the owner write access again, without which the files could not be deleted below.
        fs::permissions(m_dir, fs::perms::owner_all);
        EXPECT_EQ(ReadBytes(m_path), bytes);
        EXPECT_TRUE(DamagedFiles().empty());
        // The child's 550 was never saved, so a new store still finds 250.
        EXPECT_EQ(PreferenceStore::Open(m_path)->GetInt("coins"), 250);
        for (const auto& entry : fs::directory_iterator(m_dir))
            fs::remove_all(entry.path());
    }
}

TEST_F(PreferenceStoreTest, AStoreKeptAfterASpoiltBytePassesTheFullIntegrityCheck) {
    std::vector<std::function<void(std::string&)>> spoilers = {
        // Keys out of order: the quick check passes this, the full one does not.
        [](std::string& bytes) { ReplaceAll(bytes, "key17", "key97"); },
    };
    std::mt19937 random(17);
    for (int i = 0; i < 30; ++i) {
        // Starts after SQLite's 100-byte file header and ends with the last byte of the second
        // 4096-byte page.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(100, 8191)(random);
        const char bit = static_cast<char>(1 << (i % 8));
        // Flips a single bit, with the remainder keeping the position inside a shorter file.
        // Position and bit are captured by value because both are gone when the spoiler runs.
        spoilers.push_back([=](std::string& bytes) { bytes[at % bytes.size()] ^= bit; });
    }
    int movedAside = 0;
    for (std::size_t i = 0; i < spoilers.size(); ++i) {
        SCOPED_TRACE(i);
        // Builds a sound file and spoils nothing yet. The chosen spoiler changes the copy, which
        // then overwrites the file.
        std::string bytes = SpoiltStore(m_path, [](std::string&) {});
        spoilers[i](bytes);
        WriteBytes(m_path, bytes);

        auto store = PreferenceStore::Open(m_path);
        // Either outcome is fine for a flipped bit: the file is moved aside, or it is kept and
        // then must pass the full check.
        if (DamagedFiles().empty())
            EXPECT_EQ(IntegrityOf(m_path), "ok") << "a spoilt store was kept";
        else
            ++movedAside;
        // Only the first spoiler is certain to cause damage that has to be noticed, since a
        // flipped bit may land where it does no harm to the structure.
        EXPECT_TRUE(i > 0 || movedAside == 1) << "keys out of order are damage";
        store.reset();
        for (const auto& entry : fs::directory_iterator(m_dir))
            fs::remove_all(entry.path());
    }
}

} // namespace
} // namespace bg
