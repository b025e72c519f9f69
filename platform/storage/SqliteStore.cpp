/*
 * Keeps keys and values in one SQLite table, and falls back to a database in memory when the file
 * cannot be used. Open first inspects an existing file through a read-only connection, and only a
 * damaged one is moved aside and replaced. Reads and writes go through two prepared statements
 * that are reset after use, with a cache of integers in front of FindInt. BeginChange and
 * EndChange count their nesting and wrap the writes between them in one transaction; a Flush asked
 * for meanwhile waits until it ends.
 */
#include "SqliteStore.h"

#include "core/Log.h"

#include <sqlite3.h>

#include <cassert>
#include <filesystem>
#include <limits>

namespace lj {

namespace fs = std::filesystem;

namespace {

// SQLite allocates the message, so it is copied out and then freed here. When there is none, the
// general text for the result code is used.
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
    std::error_code ec;
    // Counts up past the copies already kept, since a rename onto one of them could replace it. An
    // existence check that fails reads as a free name and ends the loop.
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = inPath + ".damaged-" + std::to_string(n);
    return candidate;
}

// Decides what Open does with the file: Ours is opened for writing, Damaged is moved aside, and
// the other two are left where they are.
enum class Verdict { Ours, Damaged, Foreign, Unreachable };

struct Inspection {
    Verdict verdict;
    std::string detail;
};

// Only these two errors say something about the bytes; every other one (permissions, a lock, a
// read error) is about this moment, and the file may be perfectly good at the next launch.
bool IsDamage(int inCode) {
    // Extended codes carry the primary code in their low byte, so SQLITE_CORRUPT_INDEX, for one,
    // counts as damage too.
    const int primary = inCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What an existing file is, found out through a read-only connection: nothing in it changes.
Inspection Inspect(const std::string& inPath) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // Every return goes through here. The statement is finalized first, because sqlite3_close
    // refuses a connection that still has one; finalizing null does nothing.
    auto done = [&](Verdict inVerdict, std::string inDetail) {
        sqlite3_finalize(statement);
        if (db != nullptr) sqlite3_close(db);
        return Inspection{inVerdict, std::move(inDetail)};
    };
    // The code and the message are taken before done closes the connection they belong to. A
    // failed open usually still leaves a connection that holds the error.
    auto failed = [&](int inCode) {
        const int code = db != nullptr ? sqlite3_extended_errcode(db) : inCode;
        std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(inCode);
        return done(IsDamage(code) ? Verdict::Damaged : Verdict::Unreachable, std::move(message));
    };

    int rc = sqlite3_open_v2(inPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    // Waits up to a second for another connection's lock. If it is still held after that, the file
    // counts as Unreachable, not Damaged.
    sqlite3_busy_timeout(db, 1000);

    // quick_check reads every page: a torn or foreign file fails here, not in the middle of play.
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr)) != SQLITE_OK) return failed(rc);
    // One row is enough: a sound file gives the single row "ok", and anything else is already a
    // problem.
    if ((rc = sqlite3_step(statement)) != SQLITE_ROW) return failed(rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::string problems = verdict != nullptr ? verdict : "";
    // Keeps the log message on one line.
    for (char& c : problems)
        if (c == '\n') c = ' ';
    if (problems != "ok") return done(Verdict::Damaged, "integrity check failed: " + problems);
    // The pointer is used again for the next query. Without this the old statement would be lost
    // and would keep the connection from closing.
    sqlite3_finalize(statement);
    statement = nullptr;

    // Ours holds the one table of keys and nothing else; an empty database is ours to set up.
    if ((rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &statement, nullptr)) != SQLITE_OK)
        return failed(rc);
    bool hasPrefs = false;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        // The index is the one SQLite makes by itself for the text primary key. Any other table,
        // index, view or trigger makes the file foreign.
        if (type == "table" && name == "prefs")
            hasPrefs = true;
        else if (!(type == "index" && name == "sqlite_autoindex_prefs_1"))
            return done(Verdict::Foreign, "it holds " + type + " \"" + name + "\"");
    }
    // The loop also stops on an error; only SQLITE_DONE says that the whole list was read.
    if (rc != SQLITE_DONE) return failed(rc);
    sqlite3_finalize(statement);
    statement = nullptr;
    // A database with nothing in it gets its table later, in SetUp.
    if (!hasPrefs) return done(Verdict::Ours, {});

    if ((rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &statement, nullptr)) !=
        SQLITE_OK)
        return failed(rc);
    std::string columns;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!columns.empty()) columns += ", ";
        columns += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    if (rc != SQLITE_DONE) return failed(rc);
    // The order counts as well: a table with value before key is taken as foreign.
    if (columns != "key, value") return done(Verdict::Foreign, "its table \"prefs\" has the columns " + columns);
    return done(Verdict::Ours, {});
}

} // namespace

// Never returns null: each path ends with the file open or with the fallback in memory. After a
// failed SetUp the half-made connection is closed before anything else is tried.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& inPath) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->m_path = inPath;
    std::error_code ec;
    const fs::file_status status = fs::status(inPath, ec);
    std::string error;

    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A folder or a pipe at that path is someone's, not a damaged store: never move it.
        Log::Warning("progress store {} is not a file; left it as it is and kept progress in memory for this launch",
                     inPath);
        store->OpenInMemory();
        return store;
    }

    if (fs::exists(status)) {
        const Inspection inspection = Inspect(inPath);
        switch (inspection.verdict) {
        case Verdict::Ours:
            // Passing false means a file that vanished since the inspection is an error, not a
            // reason to make an empty one.
            if (store->SetUp(inPath, false, error)) return store;
            store->Close();
            Log::Warning("progress store {} cannot be written ({}); left it as it is and kept progress in memory for "
                         "this launch",
                         inPath, error);
            store->OpenInMemory();
            return store;
        case Verdict::Foreign:
            Log::Warning("progress store {} is another program's database ({}); left it untouched and kept progress "
                         "in memory for this launch",
                         inPath, inspection.detail);
            store->OpenInMemory();
            return store;
        case Verdict::Unreachable:
            Log::Warning("progress store {} cannot be opened ({}); left it as it is and kept progress in memory for "
                         "this launch",
                         inPath, inspection.detail);
            store->OpenInMemory();
            return store;
        case Verdict::Damaged:
            break;
        }

        // Only a damaged file gets this far; the other verdicts have returned.
        const std::string aside = AsideName(inPath);
        fs::rename(inPath, aside, ec);
        if (ec) {
            Log::Warning("progress store {} is damaged ({}) and cannot be moved aside ({}); progress is kept in "
                         "memory for this launch",
                         inPath, inspection.detail, ec.message());
            store->OpenInMemory();
            return store;
        }
        // The journal files belong to the damaged file; they would confuse a fresh one.
        for (const char* suffix : {"-wal", "-shm"}) {
            // They take the new name of their database, so SQLite still finds them beside the kept
            // copy. A failure here does not stop the fresh store from being tried.
            std::error_code ignored;
            if (fs::exists(inPath + suffix, ignored)) fs::rename(inPath + suffix, aside + suffix, ignored);
        }
        // Set before the fresh store is tried, so it stays known even when progress ends up in
        // memory.
        store->m_movedAside = aside;
        if (store->SetUp(inPath, true, error)) {
            Log::Warning("progress store {} could not be read ({}); kept it as {} and started a fresh store", inPath,
                         inspection.detail, aside);
            return store;
        }
        store->Close();
        Log::Warning("progress store {} could not be read ({}) and was kept as {}, but no fresh store can be made "
                     "({}); progress is kept in memory for this launch",
                     inPath, inspection.detail, aside, error);
        store->OpenInMemory();
        return store;
    }

    // Nothing was found at the path, so there is nothing to inspect and the file is created.
    if (store->SetUp(inPath, true, error)) return store;
    store->Close();
    Log::Warning("progress store {} cannot be opened ({}); progress is kept in memory for this launch", inPath, error);
    store->OpenInMemory();
    return store;
}

// Opens the connection, sets the journal mode, makes the table if needed and prepares both
// statements. When it returns false, the connection and a statement may still be open, which is
// why Open calls Close afterwards. It also overwrites m_path.
bool SqliteStore::SetUp(const std::string& inPath, bool inCreate, std::string& outError) {
    m_path = inPath;
    const int flags = SQLITE_OPEN_READWRITE | (inCreate ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(inPath.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        outError = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_busy_timeout(m_db, 1000);
    // SQLite falls back to reading a file it may not write; every later write would then fail.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        outError = "the file is read-only";
        return false;
    }
    // In this mode a commit is appended to a log without a sync of its own, which keeps single
    // writes cheap. A power cut may lose the latest ones until a checkpoint, which Flush asks for.
    if (!Exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", outError)) return false;
    // The value column has no type, so SQLite keeps integers and texts as they were given. FindInt
    // and FindText rely on this to tell them apart.
    if (!Exec(m_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", outError)) return false;
    m_select = Prepare("SELECT value FROM prefs WHERE key = ?1");
    // An existing key has its value replaced in its own row; both uses of ?2 share one binding.
    m_upsert = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    if (m_select == nullptr || m_upsert == nullptr) {
        outError = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

// Drops whatever an earlier attempt left open, then sets up the same table in memory. Should even
// that fail, a statement left null makes lookups find nothing or writes store nothing.
void SqliteStore::OpenInMemory() {
    Close();
    std::string ignored;
    const std::string path = m_path;
    SetUp(":memory:", true, ignored);
    // The path still names where progress would have been, for the log and the caller.
    m_path = path;
    m_inMemory = true;
}

// The statements go before the connection, which could not be closed with them open. The caches
// describe that connection's data, so they go too. All pointers end up null, which makes a second
// call harmless.
void SqliteStore::Close() {
    m_ints.clear();
    m_refused.clear();
    for (sqlite3_stmt** statement : {&m_select, &m_upsert}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db != nullptr) sqlite3_close(m_db);
    m_db = nullptr;
}

SqliteStore::~SqliteStore() {
    assert(m_changeDepth == 0 && "a StoreChange outlived the store: end it first");
    // The checkpoint needs the open connection, so it comes before Close.
    Flush();
    Close();
}

// Returns null on failure and leaves the reason in the connection, where SetUp reads it.
sqlite3_stmt* SqliteStore::Prepare(const char* inSql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, inSql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return statement;
}

// Remembers the key so that repeated reads do not fill the log. The mark lasts until the key is
// written, a change fails to be stored, or the store is closed.
void SqliteStore::WarnRefused(std::string_view inKey, const std::string& inWhy) const {
    if (m_refused.contains(inKey)) return;
    m_refused.emplace(inKey);
    Log::Warning("stored \"{}\" {}", inKey, inWhy);
}

// Missing and unusable keys are cached too, with present false, so asking for them again does not
// reach the database. A lookup that fails with an error is not cached, and the next call tries
// again.
std::optional<int32_t> SqliteStore::FindInt(std::string_view inKey) const {
    if (m_select == nullptr) return std::nullopt;
    if (auto cached = m_ints.find(inKey); cached != m_ints.end())
        return cached->second.present ? std::optional(cached->second.value) : std::nullopt;
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so the binding has
    // to be cleared before this method returns.
    sqlite3_bind_text(m_select, 1, inKey.data(), static_cast<int>(inKey.size()), SQLITE_STATIC);
    std::optional<int32_t> result;
    const int step = sqlite3_step(m_select);
    if (step == SQLITE_ROW) {
        if (sqlite3_column_type(m_select, 0) == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(m_select, 0);
            // 2147483647 is still accepted; 2147483648 is refused rather than cut down to a wrong
            // number.
            if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
                result = static_cast<int32_t>(value);
                m_ints.insert_or_assign(std::string(inKey), CachedInt{true, *result});
            } else {
                WarnRefused(inKey, fmt::format("= {} is past a 32-bit whole number; it is ignored",
                                               static_cast<long long>(value)));
                m_ints.insert_or_assign(std::string(inKey), CachedInt{false, 0});
            }
        } else {
            WarnRefused(inKey, "is not a whole number; it is ignored");
            m_ints.insert_or_assign(std::string(inKey), CachedInt{false, 0});
        }
    } else if (step == SQLITE_DONE) {
        m_ints.insert_or_assign(std::string(inKey), CachedInt{false, 0});
    }
    // A statement left in the middle of a read would keep its read transaction open and hold back
    // the checkpoint in Flush.
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return result;
}

// Texts are not cached: each call queries the table.
std::optional<std::string> SqliteStore::FindText(std::string_view inKey) const {
    if (m_select == nullptr) return std::nullopt;
    sqlite3_bind_text(m_select, 1, inKey.data(), static_cast<int>(inKey.size()), SQLITE_STATIC);
    std::optional<std::string> result;
    if (sqlite3_step(m_select) == SQLITE_ROW) {
        // The type is checked first because sqlite3_column_text would turn a stored number 5 into
        // "5". The length is passed along so that a text containing a zero byte stays whole.
        if (sqlite3_column_type(m_select, 0) == SQLITE_TEXT)
            result.emplace(reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0)),
                           static_cast<size_t>(sqlite3_column_bytes(m_select, 0)));
        else
            WarnRefused(inKey, "is not a text; it is ignored");
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return result;
}

// True for a value of either kind, so a key can exist although FindInt or FindText ignores what it
// holds.
bool SqliteStore::HasKey(std::string_view inKey) const {
    if (m_select == nullptr) return false;
    sqlite3_bind_text(m_select, 1, inKey.data(), static_cast<int>(inKey.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(m_select) == SQLITE_ROW;
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return found;
}

// inIsText chooses which of the two values is bound; the other is not used. The result tells
// SetInt whether its cache may take the new value.
bool SqliteStore::Write(std::string_view inKey, bool inIsText, int32_t inInt, std::string_view inText) {
    sqlite3_stmt* statement = m_upsert;
    if (statement == nullptr) return false;
    // SQLite ends a change by itself on some failures (a full disk): what follows must not be
    // stored on its own, or the change would be kept in part.
    if (m_changeOpen && sqlite3_get_autocommit(m_db) != 0) return false;
    sqlite3_bind_text(statement, 1, inKey.data(), static_cast<int>(inKey.size()), SQLITE_STATIC);
    if (inIsText)
        sqlite3_bind_text(statement, 2, inText.data(), static_cast<int>(inText.size()), SQLITE_STATIC);
    else
        sqlite3_bind_int(statement, 2, inInt);
    // The upsert returns no rows, so SQLITE_DONE is the one result that means success.
    const bool stored = sqlite3_step(statement) == SQLITE_DONE;
    if (!stored) Log::Warning("could not store \"{}\" in {}: {}", inKey, m_path, sqlite3_errmsg(m_db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Lets an unusable value found under this key later be reported again.
    if (auto refused = m_refused.find(inKey); refused != m_refused.end()) m_refused.erase(refused);
    return stored;
}

// The cache takes the value only once the table has it, replacing an earlier note that the key was
// absent. Inside a change this is ahead of the commit, so EndChange empties the cache when the
// commit fails.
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

// The cached integer is dropped, not marked absent, so the next FindInt looks at the table itself.
void SqliteStore::SetText(std::string_view inKey, std::string_view inValue) {
    Write(inKey, true, 0, inValue);
    // Whatever the key held, it is not a clean whole number any more (or the write failed).
    if (auto cached = m_ints.find(inKey); cached != m_ints.end()) m_ints.erase(cached);
}

void SqliteStore::BeginChange() {
    // The depth goes up even without a database or when the transaction cannot begin, so each
    // EndChange still finds its partner. Only the step from 0 to 1 goes on to begin one.
    if (m_changeDepth++ > 0 || m_db == nullptr) return;
    std::string error;
    // IMMEDIATE takes the write lock now, so a conflict with another writer shows here and not at
    // the first write.
    m_changeOpen = Exec(m_db, "BEGIN IMMEDIATE", error);
    if (!m_changeOpen)
        Log::Warning("progress store {}: a change cannot begin ({}); its values are stored one by one", m_path, error);
}

void SqliteStore::EndChange() {
    assert(m_changeDepth > 0 && "EndChange without its BeginChange");
    // With two nested changes the inner end brings the depth from 2 to 1 and returns; the outer
    // one reaches 0 and commits.
    if (m_changeDepth == 0 || --m_changeDepth > 0) return;
    if (m_changeOpen) {
        m_changeOpen = false;
        // This text stands when COMMIT is not even tried; a COMMIT that fails replaces it with its
        // own error.
        std::string error = "it was ended by a failed write";
        // Autocommit is 0 while the transaction is still running. Any other value means SQLite has
        // already ended it, and there is nothing left to commit.
        const bool committed = sqlite3_get_autocommit(m_db) == 0 && Exec(m_db, "COMMIT", error);
        if (!committed) {
            std::string ignored;
            // A failed COMMIT can leave the transaction open, for example when the database is
            // busy. It is rolled back so that later writes do not join it.
            if (sqlite3_get_autocommit(m_db) == 0) Exec(m_db, "ROLLBACK", ignored);
            // What was remembered of the change is gone from the file: read it all again.
            m_ints.clear();
            m_refused.clear();
            Log::Warning("progress store {}: a change could not be stored ({}); none of it was kept", m_path, error);
        }
    }
    // The depth is 0 by now, so this Flush goes through instead of being put off again.
    if (m_flushAfterChange) {
        m_flushAfterChange = false;
        Flush();
    }
}

void SqliteStore::Flush() {
    if (m_db == nullptr) return;
    // Inside a change the log holds no part of it yet: the flush comes when it is stored.
    if (m_changeDepth > 0) {
        // Several requests inside one change become a single flush at its end.
        m_flushAfterChange = true;
        return;
    }
    // A full checkpoint syncs the log into the main file: the values survive even a power cut.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}

} // namespace lj
