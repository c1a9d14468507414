// The preference values the game reads at start-up, from arbitrary bytes. Input that starts like a
// store file is written as the file itself (damaged stores, foreign tables, odd pages); anything
// else is read as lines of KEY=VALUE stored with the kind each value looks like (integer, real,
// text), the shapes an edited store takes. Then the store is opened and every key read in its range.
#include "platform/core/CharConv.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "state/PrefKeys.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// The explicit length keeps the closing zero byte in the comparison; built from the literal alone,
// the view would stop before it at 15 characters.
constexpr std::string_view kFileHeader("SQLite format 3\0", 16);

// Made on the first call and shared by every input of the process; logging is switched off at the
// same time.
const fs::path& Folder() {
    static const fs::path folder = [] {
        bg::Log::SetLevel(bg::LogLevel::Off);
        // A mutable string, because mkdtemp writes the final name over the X's in place.
        std::string dir = (fs::temp_directory_path() / "busgame-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(dir.data()))
            abort();
        std::atexit([] { fs::remove_all(Folder()); });
        return fs::path(dir);
    }();
    return folder;
}

void BindValue(sqlite3_stmt* statement, std::string_view value) {
    std::int64_t whole = 0;
    double real = 0;
    const char* end = value.data() + value.size();
    // A number counts only if it uses up the whole value: "12" is an integer, "1.5" stops at the
    // point and becomes a real, "12ab" stays text. A whole number too large for 64 bits is tried
    // as a real.
    if (auto [at, ec] = std::from_chars(value.data(), end, whole); ec == std::errc() && at == end)
        sqlite3_bind_int64(statement, 2, whole);
    else if (auto [at2, ec2] = bg::FromChars(value.data(), end, real); ec2 == std::errc() && at2 == end)
        sqlite3_bind_double(statement, 2, real);
    else
        sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
}

void WriteEditedStore(const fs::path& path, std::string_view lines) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* insert = nullptr;
        // REPLACE lets a later line with the same key win instead of failing on the primary key.
        sqlite3_prepare_v2(db, "REPLACE INTO prefs VALUES(?1, ?2)", -1, &insert, nullptr);
        while (!lines.empty()) {
            const std::size_t end = lines.find('\n');
            const std::string_view line = lines.substr(0, end);
            lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
            // Splits at the first equals sign: "a=b=c" stores "b=c" under "a". Lines without one
            // are skipped, while "=x" has an empty key.
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                continue;
            // SQLITE_STATIC makes SQLite use the bytes without copying them; they lie in the
            // input, which outlives the statement.
            sqlite3_bind_text(insert, 1, line.data(), static_cast<int>(equals), SQLITE_STATIC);
            BindValue(insert, line.substr(equals + 1));
            sqlite3_step(insert);
            // A stepped statement must be reset before it takes new bindings. The step's result is
            // ignored, so a refused row does not stop the lines after it.
            sqlite3_reset(insert);
        }
        // Finalized before the close, which SQLite refuses while a statement is still open.
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

void ReadAsTheGameDoes(bg::PreferenceStore& store) {
    // Writes each number back one higher, so storing is exercised as well as reading.
    for (const bg::IntPreference& preference : {prefs::kCoins, prefs::kLevels, prefs::kDay, prefs::kFirstDay})
        store.SetInt(preference, store.GetInt(preference) + 1);
    for (const char* key : {prefs::kControl, prefs::kBus2Owned, prefs::kBus3Owned})
        (void)store.GetInt(key);
    for (const char* key : {prefs::kName, prefs::kLastRewarded})
        (void)store.GetString(key);
    (void)store.Entries();
    store.Commit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder();
    // Clears what the previous input left, so that CREATE TABLE meets no older table.
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    const fs::path path = folder / "prefs.db";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Input shorter than the 16 header bytes goes to the line reader. The temporary stream closes
    // at the end of its statement, so the file is written out before the store opens.
    if (input.starts_with(kFileHeader))
        std::ofstream(path, std::ios::binary) << input;
    else
        WriteEditedStore(path, input);
    ReadAsTheGameDoes(*bg::PreferenceStore::Open(path.string()));
    return 0;
}
