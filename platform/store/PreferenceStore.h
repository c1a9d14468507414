#pragma once
// Player preferences: integers and strings by key, kept in SQLite. Reads and writes go to memory at
// once; Commit() stores everything a frame changed in one transaction, so a crash never keeps half
// of a frame. Main thread only.

#include "platform/store/IntPreference.h"

#include <cstdint>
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
    std::int64_t intValue = 0; ///< The value when isInt.
    std::string text;          ///< The string value, or the integer in decimal.

    bool operator==(const PreferenceEntry&) const = default;
};

class PreferenceStore {
public:
    /// Opens the store at `path` (":memory:" for a throwaway one), creating parent folders. A file that
    /// fails the full integrity check (or is no store of ours) is moved to
    /// `<path>.damaged-<YYYYMMDD-HHMMSS>` with a warning and a fresh store starts. A sound file that
    /// cannot be written (it or its folder is read-only) is read, played with in memory and never
    /// written, with one warning. Never null: if the file cannot be used at all (a folder, a device,
    /// unreadable), logs an error, touches nothing and stays in memory.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);
    /// Why `path` can never hold a store (a folder, a device), or "" when it may.
    static std::string RefusePath(const std::string& path);
    /// `$XDG_DATA_HOME/busgame/prefs.db`, else `$HOME/.local/share/busgame/prefs.db`.
    static std::string DefaultPath();

    /// The process-wide store SetCurrent opened; it outlives the engine so the scenes' last writes
    /// are kept. Throws when none is open (code outside the game or a test fixture).
    static PreferenceStore& Current();
    /// Commits the current store and replaces it; null closes it.
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    /// Commits what is pending.
    ~PreferenceStore();

    /// The stored integer clamped to the preference's range; a missing key reads as the value of the
    /// range nearest 0. A value out of range or of the wrong kind (text, a fraction) reads as the
    /// nearest valid whole number (text that is no number as if missing), and the first such read of a
    /// key logs one information line naming it. The stored value stays as it is until written.
    int GetInt(const IntPreference& preference) const;
    /// GetInt over the whole int range.
    int GetInt(std::string_view key) const { return GetInt(IntPreference{key}); }
    /// Seen by every later read at once; stored on the next Commit. Makes the key an integer,
    /// saturated to the preference's range.
    void SetInt(const IntPreference& preference, int value);
    void SetInt(std::string_view key, int value) { SetInt(IntPreference{key}, value); }
    /// "" when the key is missing or holds an integer.
    std::string GetString(std::string_view key) const;
    /// Seen by every later read at once; stored on the next Commit. Makes the key a string.
    void SetString(std::string_view key, std::string value);

    /// Stores every pending change in one transaction. On failure logs an error and keeps them pending.
    /// A store that cannot be written (see Open) drops them: it warned once when it opened.
    void Commit();
    /// True when changes are waiting for Commit.
    bool HasPending() const { return !m_pending.empty(); }
    /// Every key with its value, sorted by key.
    std::vector<PreferenceEntry> Entries() const;

private:
    using Value = std::variant<std::int64_t, std::string>;
    enum class Access { ReadWrite, ReadOnly };
    struct Failure {
        std::string reason;   // "" when connected
        bool damaged = false; // the file itself is bad, not only out of reach
    };

    PreferenceStore() = default;
    // Opens and loads the store at `path`. ReadOnly loads its values and closes the file again.
    Failure Connect(const std::string& path, Access access);
    Failure Validate();
    bool Prepare();
    bool Load();
    bool WritePending();
    void Disconnect();
    void Set(std::string_view key, Value value);
    void ReportOutOfRange(const IntPreference& preference, const Value& stored, int value) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    std::map<std::string, Value, std::less<>> m_values;
    std::set<std::string, std::less<>> m_pending;
    bool m_saving = true;
    mutable std::set<std::string, std::less<>> m_reported; // keys whose bad value was logged
};

} // namespace bg
