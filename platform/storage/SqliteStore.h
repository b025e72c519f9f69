#pragma once

#include "ProgressStore.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace lj {

// The progress store in one SQLite file (WAL journal, one table of keys). A file that is damaged
// or not a database is moved aside, under its own name plus ".damaged" (".damaged-2", ...), and a
// fresh store is used, with one log line. If no file can be opened at all, the store lives in
// memory for this launch and says so in the log.
class SqliteStore final : public ProgressStore {
public:
    static std::unique_ptr<SqliteStore> Open(const std::string& inPath);
    ~SqliteStore() override;

    int32_t GetInt(std::string_view inKey, int32_t inDefault) const override;
    void SetInt(std::string_view inKey, int32_t inValue) override;
    std::string GetText(std::string_view inKey, std::string_view inDefault) const override;
    void SetText(std::string_view inKey, std::string_view inValue) override;
    bool HasKey(std::string_view inKey) const override;
    void Flush() override;

    const std::string& Path() const { return m_path; }
    // Where a damaged file was moved on open, or empty.
    const std::string& MovedAsidePath() const { return m_movedAside; }

private:
    SqliteStore() = default;
    bool TryOpen(const std::string& inPath, std::string& outError);
    void Close();
    sqlite3_stmt* Prepare(const char* inSql) const;
    bool Write(std::string_view inKey, bool inIsText, int32_t inInt, std::string_view inText);

    // Whole numbers as last read or written, so that the game's frequent reads of its levels and
    // flags cost no query. Only clean results are kept: a missing key, or an integer in range.
    struct CachedInt {
        bool present;
        int32_t value;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view inKey) const { return std::hash<std::string_view>()(inKey); }
    };
    mutable std::unordered_map<std::string, CachedInt, KeyHash, std::equal_to<>> m_ints;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    std::string m_path;
    std::string m_movedAside;
};

} // namespace lj
