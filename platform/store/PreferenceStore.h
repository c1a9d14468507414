#pragma once
// Player preferences: integers and strings by key, kept in SQLite. Reads and writes go to memory at
// once; Commit() stores everything a frame changed in one transaction, so a crash never keeps half
// of a frame. Main thread only.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bg {

/// One stored preference, for state dumps.
struct PreferenceEntry {
    std::string key;
    bool isInt = false;
    int intValue = 0; ///< The value when isInt.
    std::string text; ///< The string value, or the integer in decimal.

    bool operator==(const PreferenceEntry&) const = default;
};

class PreferenceStore {
public:
    /// Opens the store at `path` (":memory:" for a throwaway one), creating parent folders. A file that
    /// is not a readable store is moved to `<path>.damaged-<YYYYMMDD-HHMMSS>` with a warning and a fresh
    /// store starts. Never null: if the file cannot be used at all, logs an error and stays in memory.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);
    /// `$XDG_DATA_HOME/busgame/prefs.db`, else `$HOME/.local/share/busgame/prefs.db`.
    static std::string DefaultPath();

    /// The process-wide store; an in-memory one until SetCurrent is called.
    static PreferenceStore& Current();
    /// Commits the current store and replaces it; null goes back to a fresh in-memory store.
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    /// Commits what is pending.
    ~PreferenceStore();

    /// 0 when the key is missing or holds a string.
    int GetInt(std::string_view key) const;
    /// Seen by every later read at once; stored on the next Commit. Makes the key an integer.
    void SetInt(std::string_view key, int value);
    /// "" when the key is missing or holds an integer.
    std::string GetString(std::string_view key) const;
    /// Seen by every later read at once; stored on the next Commit. Makes the key a string.
    void SetString(std::string_view key, std::string value);

    /// Stores every pending change in one transaction. On failure logs an error and keeps them pending.
    void Commit();
    /// True when changes are waiting for Commit.
    bool HasPending() const { return !m_pending.empty(); }
    /// Every key with its value, sorted by key.
    std::vector<PreferenceEntry> Entries() const;

private:
    using Value = std::variant<int, std::string>;

    PreferenceStore() = default;
    // "" once the store at `path` is open and loaded, else why it is not usable.
    std::string Connect(const std::string& path);
    bool Prepare();
    bool Load();
    bool WritePending();
    void Disconnect();
    void Set(std::string_view key, Value value);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    std::map<std::string, Value, std::less<>> m_values;
    std::set<std::string, std::less<>> m_pending;
};

} // namespace bg
