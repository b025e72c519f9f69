#pragma once

#include "ProgressStore.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace lj {

// The progress store in one SQLite file (WAL journal, one table of keys). The file is looked at,
// read-only, before anything is written to it:
// - damaged, or not a database at all: moved aside under its own name plus ".damaged"
//   (".damaged-2", ...), exactly as it was, and a fresh store is made in its place;
// - a sound database of some other program, a path that is no file (a folder, a pipe), or a file
//   that cannot be read or written now (its permissions, a lock): left as it is, and the store
//   lives in memory for this launch;
// - our own, or empty: set up and used.
// Every outcome but the last has one log line. A folder where no file can be made also leaves
// the store in memory.
class SqliteStore final : public ProgressStore {
public:
    static std::unique_ptr<SqliteStore> Open(const std::string& inPath);
    ~SqliteStore() override;

    std::optional<int32_t> FindInt(std::string_view inKey) const override;
    void SetInt(std::string_view inKey, int32_t inValue) override;
    std::optional<std::string> FindText(std::string_view inKey) const override;
    void SetText(std::string_view inKey, std::string_view inValue) override;
    bool HasKey(std::string_view inKey) const override;
    void Flush() override;
    void BeginChange() override;
    void EndChange() override;

    const std::string& Path() const { return m_path; }
    // Where a damaged file was moved on open, or empty.
    const std::string& MovedAsidePath() const { return m_movedAside; }
    // True when nothing is kept past this launch.
    bool InMemory() const { return m_inMemory; }

private:
    SqliteStore() = default;
    bool SetUp(const std::string& inPath, bool inCreate, std::string& outError);
    void OpenInMemory();
    void Close();
    sqlite3_stmt* Prepare(const char* inSql) const;
    bool Write(std::string_view inKey, bool inIsText, int32_t inInt, std::string_view inText);
    // One warning per key about a value that cannot be used, until the key is written again.
    void WarnRefused(std::string_view inKey, const std::string& inWhy) const;

    // Whole numbers as last read or written, so that the game's frequent reads of its levels and
    // flags cost no query. A missing key and a refused value both read as nothing.
    struct CachedInt {
        bool present;
        int32_t value;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view inKey) const { return std::hash<std::string_view>()(inKey); }
    };
    mutable std::unordered_map<std::string, CachedInt, KeyHash, std::equal_to<>> m_ints;
    mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> m_refused;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    std::string m_path;
    std::string m_movedAside;
    bool m_inMemory = false;
    int m_changeDepth = 0;
    bool m_changeOpen = false;
    bool m_flushAfterChange = false;
};

} // namespace lj
