#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/UserDataPath.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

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

} // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore);
    if (path != kMemory) {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
    }
    std::string error = store->Connect(path);
    if (error.empty())
        return store;
    store->Disconnect();
    if (path != kMemory && Exists(path)) {
        const std::string damaged = MoveAside(path);
        if (!damaged.empty()) {
            Log::Warning("Preferences file {} is not a readable store ({}); moved it to {} and started fresh",
                         path, error, damaged);
            error = store->Connect(path);
            if (error.empty())
                return store;
            store->Disconnect();
        }
    }
    Log::Error("Could not open preferences file {} ({}); preferences will not be kept this session", path,
               error);
    store->Connect(kMemory);
    return store;
}

std::string PreferenceStore::DefaultPath() {
    return UserDataPath("prefs.db");
}

PreferenceStore& PreferenceStore::Current() {
    auto& current = CurrentSlot();
    if (!current)
        current = Open(kMemory);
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

std::string PreferenceStore::Connect(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return sqlite3_errmsg(m_db);
    // Until the file proves sound, closing must leave it byte for byte as found.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string check;
    if (!QueryFirst(m_db, "PRAGMA quick_check", check))
        return sqlite3_errmsg(m_db);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        return check.substr(0, kMaxReasonLength);
    }
    // Reads only, so a foreign database is refused before anything is written into it.
    std::string foreignTables;
    if (!QueryFirst(m_db, "SELECT count(*) FROM sqlite_master WHERE tbl_name <> 'prefs'", foreignTables))
        return sqlite3_errmsg(m_db);
    if (foreignTables != "0")
        return "it holds other tables";
    if (!Exec(m_db, kCreateTable) || !Load())
        return sqlite3_errmsg(m_db);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!Exec(m_db, "PRAGMA journal_mode=WAL") || !Exec(m_db, "PRAGMA synchronous=NORMAL") || !Prepare())
        return sqlite3_errmsg(m_db);
    return "";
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
            m_values.emplace(std::move(key), sqlite3_column_int(select, 1));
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

int PreferenceStore::GetInt(std::string_view key) const {
    const auto it = m_values.find(key);
    const int* value = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : 0;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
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
}

void PreferenceStore::Commit() {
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
        if (const int* number = std::get_if<int>(&value))
            sqlite3_bind_int(m_upsert, 2, *number);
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
        if (const int* number = std::get_if<int>(&value))
            entries.push_back({key, true, *number, std::to_string(*number)});
        else
            entries.push_back({key, false, 0, std::get<std::string>(value)});
    }
    return entries;
}

} // namespace bg
