#include "SqliteStore.h"

#include "core/Log.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>

namespace lj {

namespace {

bool Exec(sqlite3* inDb, const char* inSql, std::string& outError) {
    char* message = nullptr;
    const int rc = sqlite3_exec(inDb, inSql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    outError = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

// The first free name of the form "<path>.damaged", "<path>.damaged-2", ...
std::string AsideName(const std::string& inPath) {
    std::string candidate = inPath + ".damaged";
    for (int n = 2; std::filesystem::exists(candidate); ++n) candidate = inPath + ".damaged-" + std::to_string(n);
    return candidate;
}

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& inPath) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    std::string error;
    if (store->TryOpen(inPath, error)) return store;
    store->Close();

    std::error_code ec;
    if (std::filesystem::exists(inPath, ec)) {
        const std::string aside = AsideName(inPath);
        std::filesystem::rename(inPath, aside, ec);
        if (!ec) {
            // The journal files belong to the damaged file; they would confuse a fresh one.
            for (const char* suffix : {"-wal", "-shm"}) {
                std::error_code ignored;
                if (std::filesystem::exists(inPath + suffix, ignored))
                    std::filesystem::rename(inPath + suffix, aside + suffix, ignored);
            }
            store->m_movedAside = aside;
            std::string retryError;
            if (store->TryOpen(inPath, retryError)) {
                Log::Warning("progress store {} could not be read ({}); kept it as {} and started a fresh store",
                             inPath, error, aside);
                return store;
            }
            error = retryError;
            store->Close();
        }
    }
    Log::Warning("progress store {} cannot be opened ({}); progress is kept in memory for this launch", inPath, error);
    std::string memoryError;
    store->TryOpen(":memory:", memoryError);
    return store;
}

bool SqliteStore::TryOpen(const std::string& inPath, std::string& outError) {
    m_path = inPath;
    const int rc = sqlite3_open_v2(inPath.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        outError = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_busy_timeout(m_db, 1000);
    // quick_check reads every page: a torn or foreign file fails here, not in the middle of play.
    if (!Exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", outError)) return false;
    if (!Exec(m_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", outError)) return false;
    sqlite3_stmt* check = Prepare("PRAGMA quick_check");
    if (check == nullptr) {
        outError = sqlite3_errmsg(m_db);
        return false;
    }
    const bool ok = sqlite3_step(check) == SQLITE_ROW &&
                    std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!ok) outError = "integrity check failed";
    sqlite3_finalize(check);
    if (!ok) return false;

    m_select = Prepare("SELECT value FROM prefs WHERE key = ?1");
    m_upsert = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    if (m_select == nullptr || m_upsert == nullptr) {
        outError = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

void SqliteStore::Close() {
    m_ints.clear();
    for (sqlite3_stmt** statement : {&m_select, &m_upsert}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db != nullptr) sqlite3_close(m_db);
    m_db = nullptr;
}

SqliteStore::~SqliteStore() {
    Flush();
    Close();
}

sqlite3_stmt* SqliteStore::Prepare(const char* inSql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, inSql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return statement;
}

int32_t SqliteStore::GetInt(std::string_view inKey, int32_t inDefault) const {
    if (m_select == nullptr) return inDefault;
    if (auto cached = m_ints.find(inKey); cached != m_ints.end())
        return cached->second.present ? cached->second.value : inDefault;
    sqlite3_bind_text(m_select, 1, inKey.data(), static_cast<int>(inKey.size()), SQLITE_STATIC);
    int32_t result = inDefault;
    const int step = sqlite3_step(m_select);
    if (step == SQLITE_ROW) {
        if (sqlite3_column_type(m_select, 0) == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(m_select, 0);
            if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
                result = static_cast<int32_t>(value);
                m_ints.insert_or_assign(std::string(inKey), CachedInt{true, result});
            } else {
                Log::Warning("stored \"{}\" = {} is out of range; using {}", inKey, static_cast<long long>(value),
                             inDefault);
            }
        } else {
            Log::Warning("stored \"{}\" is not a whole number; using {}", inKey, inDefault);
        }
    } else if (step == SQLITE_DONE) {
        m_ints.insert_or_assign(std::string(inKey), CachedInt{false, 0});
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return result;
}

std::string SqliteStore::GetText(std::string_view inKey, std::string_view inDefault) const {
    if (m_select == nullptr) return std::string(inDefault);
    sqlite3_bind_text(m_select, 1, inKey.data(), static_cast<int>(inKey.size()), SQLITE_STATIC);
    std::string result(inDefault);
    if (sqlite3_step(m_select) == SQLITE_ROW) {
        if (sqlite3_column_type(m_select, 0) == SQLITE_TEXT)
            result.assign(reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0)),
                          static_cast<size_t>(sqlite3_column_bytes(m_select, 0)));
        else
            Log::Warning("stored \"{}\" is not a text; using \"{}\"", inKey, inDefault);
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return result;
}

bool SqliteStore::HasKey(std::string_view inKey) const {
    if (m_select == nullptr) return false;
    sqlite3_bind_text(m_select, 1, inKey.data(), static_cast<int>(inKey.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(m_select) == SQLITE_ROW;
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return found;
}

bool SqliteStore::Write(std::string_view inKey, bool inIsText, int32_t inInt, std::string_view inText) {
    sqlite3_stmt* statement = m_upsert;
    if (statement == nullptr) return false;
    sqlite3_bind_text(statement, 1, inKey.data(), static_cast<int>(inKey.size()), SQLITE_STATIC);
    if (inIsText)
        sqlite3_bind_text(statement, 2, inText.data(), static_cast<int>(inText.size()), SQLITE_STATIC);
    else
        sqlite3_bind_int(statement, 2, inInt);
    const bool stored = sqlite3_step(statement) == SQLITE_DONE;
    if (!stored) Log::Warning("could not store \"{}\" in {}: {}", inKey, m_path, sqlite3_errmsg(m_db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return stored;
}

void SqliteStore::SetInt(std::string_view inKey, int32_t inValue) {
    const bool stored = Write(inKey, false, inValue, {});
    auto cached = m_ints.find(inKey);
    if (stored && cached != m_ints.end())
        cached->second = CachedInt{true, inValue};
    else if (stored)
        m_ints.emplace(std::string(inKey), CachedInt{true, inValue});
    else if (cached != m_ints.end())
        m_ints.erase(cached); // the file keeps what it had: read it again
}

void SqliteStore::SetText(std::string_view inKey, std::string_view inValue) {
    Write(inKey, true, 0, inValue);
    // Whatever the key held, it is not a clean whole number any more (or the write failed).
    if (auto cached = m_ints.find(inKey); cached != m_ints.end()) m_ints.erase(cached);
}

void SqliteStore::Flush() {
    if (m_db == nullptr) return;
    // A full checkpoint syncs the log into the main file: the values survive even a power cut.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}

} // namespace lj
