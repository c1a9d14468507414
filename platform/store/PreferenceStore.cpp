#include "platform/store/PreferenceStore.h"

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"
#include "platform/core/UserDataPath.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace bg {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemory = ":memory:";
// A damaged file can yield a page of check findings; the log line keeps only the first ones.
constexpr std::size_t kMaxReasonLength = 160;
// No declared type on value, so SQLite keeps each value's kind (integer or text) as bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert = "REPLACE INTO prefs(key, value) VALUES(?1, ?2)";

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

// First column of the first row as text; false when the query fails or yields no row.
bool QueryFirst(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        out = ColumnText(statement, 0);
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a prepared statement to completion and readies it for the next use.
bool Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Moves the file and its companions to a fresh name, never onto an existing file. Returns the new
// name, or "" when the file could not be moved.
std::string MoveAside(const std::string& path) {
    const std::string base = path + ".damaged-" + Timestamp();
    std::string target = base;
    for (int n = 1; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n)
        target = base + "-" + std::to_string(n);
    // Companions first: a fresh store must never pick up the damaged file's write-ahead log.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        if (!Exists(path + suffix))
            continue;
        std::error_code ec;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            Log::Error("Could not move damaged preferences file {} to {}: {}", path + suffix, target + suffix,
                       ec.message());
            return "";
        }
    }
    return target;
}

std::unique_ptr<PreferenceStore>& CurrentSlot() {
    // Log's state is built first so it outlives the store, whose destructor may log a failed commit.
    static std::unique_ptr<PreferenceStore> current = [] {
        Log::Captured();
        return std::unique_ptr<PreferenceStore>();
    }();
    return current;
}

// "file:" URI of a path, for opening a file whose folder cannot take the lock files.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

// A stored value as a whole number: an integer as it is, text holding a number rounded to the
// nearest; nullopt for text that is no finite number.
std::optional<std::int64_t> WholeNumber(const std::variant<std::int64_t, std::string>& value) {
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value))
        return *number;
    const std::string& text = std::get<std::string>(value);
    const char* end = text.data() + text.size();
    std::int64_t whole = 0;
    if (auto [at, ec] = std::from_chars(text.data(), end, whole); ec == std::errc() && at == end)
        return whole;
    double fraction = 0;
    const auto [at, ec] = FromChars(text.data(), end, fraction);
    // Out of the int64 range is out of every preference's range, so the ends stand in for it.
    constexpr double kLimit = 9.0e18;
    if (ec != std::errc() || at != end || !std::isfinite(fraction))
        return std::nullopt;
    return std::llround(std::clamp(fraction, -kLimit, kLimit));
}

bool IsDamage(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

} // namespace

std::string PreferenceStore::RefusePath(const std::string& path) {
    if (path.empty())
        return "no file named";
    if (path == kMemory)
        return "";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec); // follows links: a link to a file is fine
    if (fs::is_directory(status))
        return "it is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "it is not a regular file";
    return "";
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore);
    if (const std::string refused = RefusePath(path); !refused.empty()) {
        Log::Error("Could not open preferences file {} ({}); preferences will not be kept this session", path,
                   refused);
        store->Connect(kMemory, Access::ReadWrite);
        return store;
    }
    if (path != kMemory) {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
    }
    Failure failure = store->Connect(path, Access::ReadWrite);
    if (failure.reason.empty())
        return store;
    store->Disconnect();
    if (path != kMemory && Exists(path) && !failure.damaged) {
        // Out of reach for writing is not damage: the file may still be sound to read.
        const Failure reading = store->Connect(path, Access::ReadOnly);
        if (reading.reason.empty()) {
            Log::Warning("Preferences file {} cannot be written ({}); playing with its values, but progress "
                         "will not be saved this session",
                         path, failure.reason);
            return store;
        }
        store->Disconnect();
        if (reading.damaged)
            failure = reading;
    }
    if (path != kMemory && Exists(path) && failure.damaged) {
        const std::string damaged = MoveAside(path);
        if (!damaged.empty()) {
            Log::Warning("Preferences file {} is not a readable store ({}); moved it to {} and started fresh",
                         path, failure.reason, damaged);
            failure = store->Connect(path, Access::ReadWrite);
            if (failure.reason.empty())
                return store;
            store->Disconnect();
        }
    }
    Log::Error("Could not open preferences file {} ({}); preferences will not be kept this session", path,
               failure.reason);
    store->Connect(kMemory, Access::ReadWrite);
    return store;
}

std::string PreferenceStore::DefaultPath() {
    return UserDataPath("prefs.db");
}

PreferenceStore& PreferenceStore::Current() {
    auto& current = CurrentSlot();
    if (!current)
        throw std::logic_error("no preference store is open (PreferenceStore::SetCurrent)");
    return *current;
}

void PreferenceStore::SetCurrent(std::unique_ptr<PreferenceStore> store) {
    auto& current = CurrentSlot();
    if (current)
        current->Commit();
    current = std::move(store);
}

PreferenceStore::~PreferenceStore() {
    Commit();
    Disconnect();
}

PreferenceStore::Failure PreferenceStore::Connect(const std::string& path, Access access) {
    const int flags =
        access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (rc == SQLITE_OK && access == Access::ReadOnly && !Exec(m_db, "SELECT count(*) FROM sqlite_master")) {
        // A write-ahead store in a read-only folder: no lock files can be made, so read it as it lies.
        Disconnect();
        rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    }
    if (rc != SQLITE_OK)
        return {sqlite3_errmsg(m_db), IsDamage(rc)};
    if (access == Access::ReadWrite && sqlite3_db_readonly(m_db, "main") == 1)
        return {"the file is read-only", false};
    // Until the file proves sound, closing must leave it byte for byte as found.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (Failure invalid = Validate(); !invalid.reason.empty())
        return invalid;
    if (access == Access::ReadOnly) {
        m_saving = false;
        Disconnect();
        return {};
    }
    if (!Exec(m_db, kCreateTable))
        return {sqlite3_errmsg(m_db), IsDamage(sqlite3_errcode(m_db))};
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!Exec(m_db, "PRAGMA journal_mode=WAL") || !Exec(m_db, "PRAGMA synchronous=NORMAL") || !Prepare())
        return {sqlite3_errmsg(m_db), IsDamage(sqlite3_errcode(m_db))};
    return {};
}

// Reads only, so a foreign or damaged file is refused before anything is written into it. The full
// integrity check, not the quick one: the quick check passes some stores whose pages disagree.
PreferenceStore::Failure PreferenceStore::Validate() {
    const auto failed = [this] { return Failure{sqlite3_errmsg(m_db), IsDamage(sqlite3_errcode(m_db))}; };
    std::string check;
    if (!QueryFirst(m_db, "PRAGMA integrity_check", check))
        return failed();
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        return {check.substr(0, kMaxReasonLength), true};
    }
    std::string foreignTables;
    if (!QueryFirst(m_db, "SELECT count(*) FROM sqlite_master WHERE tbl_name <> 'prefs'", foreignTables))
        return failed();
    if (foreignTables != "0")
        return {"it holds other tables", true};
    std::string tables;
    if (!QueryFirst(m_db, "SELECT count(*) FROM sqlite_master", tables))
        return failed();
    if (tables != "0" && !Load())
        return {sqlite3_errmsg(m_db), true}; // a prefs table without our columns
    return {};
}

bool PreferenceStore::Load() {
    m_values.clear();
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER)
            m_values.emplace(std::move(key), sqlite3_column_int64(select, 1));
        else
            m_values.emplace(std::move(key), ColumnText(select, 1));
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

bool PreferenceStore::Prepare() {
    const auto prepare = [this](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", m_begin) && prepare(kUpsert, m_upsert) && prepare("COMMIT", m_commit) &&
           prepare("ROLLBACK", m_rollback);
}

void PreferenceStore::Disconnect() {
    for (sqlite3_stmt** statement : {&m_begin, &m_upsert, &m_commit, &m_rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

int PreferenceStore::GetInt(const IntPreference& preference) const {
    const auto it = m_values.find(preference.key);
    if (it == m_values.end())
        return std::clamp(0, preference.min, preference.max);
    const std::optional<std::int64_t> number = WholeNumber(it->second);
    const int value =
        static_cast<int>(std::clamp<std::int64_t>(number.value_or(0), preference.min, preference.max));
    if (!std::holds_alternative<std::int64_t>(it->second) || *number != value)
        ReportOutOfRange(preference, it->second, value);
    return value;
}

void PreferenceStore::ReportOutOfRange(const IntPreference& preference, const Value& stored,
                                       int value) const {
    if (!m_reported.emplace(preference.key).second)
        return;
    std::string seen;
    if (const std::int64_t* number = std::get_if<std::int64_t>(&stored))
        seen = std::to_string(*number);
    else {
        seen = std::get<std::string>(stored).substr(0, kMaxReasonLength);
        std::replace_if(
            seen.begin(), seen.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; }, '?');
        seen = "\"" + seen + "\"";
    }
    Log::Info("Stored preference \"{}\" holds {}, expected a whole number from {} to {}; reading it as {}",
              preference.key, seen, preference.min, preference.max, value);
}

void PreferenceStore::SetInt(const IntPreference& preference, int value) {
    Set(preference.key, std::int64_t{std::clamp(value, preference.min, preference.max)});
}

std::string PreferenceStore::GetString(std::string_view key) const {
    const auto it = m_values.find(key);
    const std::string* value = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : "";
}

void PreferenceStore::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

void PreferenceStore::Set(std::string_view key, Value value) {
    auto it = m_values.find(key);
    if (it == m_values.end())
        it = m_values.emplace(std::string(key), std::move(value)).first;
    else if (it->second == value)
        return;
    else
        it->second = std::move(value);
    m_pending.insert(it->first);
    m_reported.erase(it->first);
}

void PreferenceStore::Commit() {
    if (!m_saving)
        m_pending.clear();
    if (m_pending.empty())
        return;
    if (WritePending()) {
        m_pending.clear();
        return;
    }
    Log::Error("Could not store {} preference changes ({}); keeping them for the next commit",
               m_pending.size(), sqlite3_errmsg(m_db));
    if (!sqlite3_get_autocommit(m_db))
        Run(m_rollback);
}

bool PreferenceStore::WritePending() {
    if (!Run(m_begin))
        return false;
    for (const std::string& key : m_pending) {
        const Value& value = m_values.find(key)->second;
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(m_upsert, 2, *number);
        else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(m_upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (!Run(m_upsert))
            return false;
    }
    return Run(m_commit);
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(m_values.size());
    for (const auto& [key, value] : m_values) {
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value))
            entries.push_back({key, true, *number, std::to_string(*number)});
        else
            entries.push_back({key, false, 0, std::get<std::string>(value)});
    }
    return entries;
}

} // namespace bg
