/*
 * Checks that a key-value store kept in one SQLite file holds its values from launch to launch and
 * copes with files it cannot use. The tests open the store at one path in a fresh folder, often
 * twice, since closing one store and opening another stands in for a new launch. Two kinds of bad
 * file are told apart: a damaged one is renamed and a fresh store takes its place, while a sound
 * one that cannot be used now stays untouched and the store works from memory. Helpers go round
 * the store with raw SQLite connections, file bytes and a forked process, so its effect on the
 * disk is seen from outside.
 */
#include "storage/SqliteStore.h"
#include "core/Log.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <map>

using namespace lj;
namespace fs = std::filesystem;

namespace {

class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        m_dir = fs::temp_directory_path() / ("ledgejet-store-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a run that was killed may have left this folder behind;
        // an old progress.db in it would break the tests that expect defaults.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Only the path is made here. The file stays absent until the store or the test itself
        // creates it.
        m_path = (m_dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_path;
};

} // namespace

TEST_F(StoreFile, DefaultsWhenAbsentAndValuesSurviveAReopen) {
    {
        // The block ends this store's life before the path is opened again, so the later reads can
        // only be answered from the file.
        auto store = SqliteStore::Open(m_path);
        EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
        // Asking with a default does not write it: the key is still absent after the GetInt above.
        EXPECT_FALSE(store->HasKey("LEVEL"));
        EXPECT_EQ(store->GetText("Language", "English"), "English");
        store->SetInt("LEVEL", 7);
        store->SetInt("TOTAL_COIN", -3); // nothing is clamped
        store->SetText("Language", "German");
        EXPECT_EQ(store->GetInt("LEVEL", 1), 7);
    }
    auto reopened = SqliteStore::Open(m_path);
    EXPECT_EQ(reopened->GetInt("LEVEL", 1), 7);
    EXPECT_EQ(reopened->GetInt("TOTAL_COIN", 0), -3);
    EXPECT_EQ(reopened->GetText("Language", "English"), "German");
    EXPECT_TRUE(reopened->MovedAsidePath().empty());
}

TEST_F(StoreFile, WritesReachTheFileWithoutAClose) {
    // This store stays open to the end of the test, so its destructor cannot be what brought the
    // value to the file.
    auto store = SqliteStore::Open(m_path);
    store->SetInt("HEART", 3);
    store->Flush();
    // A second connection sees it: the value did not wait in memory.
    auto other = SqliteStore::Open(m_path);
    EXPECT_EQ(other->GetInt("HEART", 0), 3);
}

TEST_F(StoreFile, ADamagedFileIsMovedAsideAndAFreshStoreIsUsed) {
    {
        std::ofstream junk(m_path, std::ios::binary);
        // A SQLite database begins with a fixed header string. This text lacks it, so SQLite does
        // not accept the file as a database.
        junk << "this is not a database, just bytes that a crash might leave behind";
    }
    LogCapture capture;
    auto store = SqliteStore::Open(m_path);
    EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
    store->SetInt("LEVEL", 2);
    EXPECT_EQ(store->GetInt("LEVEL", 1), 2);
    ASSERT_EQ(store->MovedAsidePath(), m_path + ".damaged");
    EXPECT_TRUE(fs::exists(m_path + ".damaged"));
    EXPECT_EQ(capture.Count("progress store"), 1);
    EXPECT_TRUE(capture.Contains(m_path + ".damaged"));

    // A second damaged file does not overwrite the first one kept aside.
    store.reset();
    {
        // The first store was closed above, so no connection is at work on the file. A sound
        // database stands at this path by now, and it is replaced with five stray bytes.
        std::ofstream junk(m_path, std::ios::binary | std::ios::trunc);
        junk << "again";
    }
    auto again = SqliteStore::Open(m_path);
    EXPECT_EQ(again->MovedAsidePath(), m_path + ".damaged-2");
}

TEST_F(StoreFile, AValueOfTheWrongKindReadsAsTheDefaultWithALogLine) {
    auto store = SqliteStore::Open(m_path);
    // Read first, so that a remembered number would show through the text written over it.
    store->SetInt("LEVEL", 7);
    ASSERT_EQ(store->GetInt("LEVEL", 1), 7);
    store->SetText("LEVEL", "seven");
    LogCapture capture;
    EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
    EXPECT_TRUE(capture.Contains("LEVEL"));
    // Read every frame, said once; a new value is judged afresh.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
    // The failed number reads changed nothing: the text is still stored and reads normally as
    // text.
    EXPECT_EQ(store->GetText("LEVEL", ""), "seven");
    store->SetInt("HEART", 2);
    EXPECT_EQ(store->GetText("HEART", "none"), "none");
    EXPECT_EQ(store->GetText("HEART", "none"), "none");
    // Six reads of the wrong kind give two lines: one for LEVEL, read four times as a number, and
    // one for HEART, read twice as text.
    EXPECT_EQ(capture.Count("stored \""), 2);
}

TEST_F(StoreFile, AChangeReachesTheFileWholeWhenItsOutermostPartEnds) {
    auto store = SqliteStore::Open(m_path);
    store->SetInt("TOTAL_COIN", 100);
    // What another process would read: a connection of its own, outside the store.
    auto other = [&](const char* inKey) {
        // The connection lives for one call, so no open read of this probe can hold up the store's
        // commit or keep showing an older state.
        sqlite3* db = nullptr;
        sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, inKey, -1, SQLITE_STATIC);
        // -1 means that no row was found, which keeps a missing key apart from the values 1, 70
        // and 100 stored here.
        const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
        sqlite3_finalize(select);
        sqlite3_close(db);
        return value;
    };
    {
        // Changes nest. The end of the inner one leaves its writes pending, and the end of this
        // outer one lets other connections see both keys.
        StoreChange purchase(*store);
        store->SetInt("TOTAL_COIN", 70);
        {
            StoreChange inner(*store);
            store->SetInt("HEART", 1);
            store->Flush(); // waits for the change
        }
        EXPECT_EQ(store->GetInt("HEART", 0), 1) << "the change reads its own writes";
        EXPECT_EQ(other("HEART"), -1) << "the inner end stores nothing yet";
        EXPECT_EQ(other("TOTAL_COIN"), 100);
    }
    EXPECT_EQ(other("HEART"), 1);
    EXPECT_EQ(other("TOTAL_COIN"), 70);
}

namespace {

// Read in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string Bytes(const fs::path& inPath) {
    std::ifstream in(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the database if the path is empty and runs one or more statements. It returns void
// because ASSERT_EQ leaves the function with a plain return.
void Sql(const std::string& inPath, const char* inSql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(inPath.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, inSql, nullptr, nullptr, nullptr), SQLITE_OK) << inSql;
    sqlite3_close(db);
}

// Every name in the folder with the bytes of each regular file: what "nothing changed" means.
std::map<std::string, std::string> FolderContents(const fs::path& inDir) {
    // The map sorts by name, so two snapshots compare equal whatever order the folder is listed
    // in. Entries that are not regular files get a fixed text, because opening a pipe that has no
    // writer would block the test.
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(inDir))
        contents[entry.path().filename().string()] = entry.is_regular_file() ? Bytes(entry.path()) : "(not a file)";
    return contents;
}

// Plain integers, so that the struct can cross a pipe between processes as raw bytes. -1 means not
// measured; otherwise logLines is a count and the other fields are 0 or 1.
struct OpenOutcome {
    int inMemory = -1;
    int movedAside = -1;
    int logLines = -1;
    int keepsValues = -1;
};

OpenOutcome OpenAndUse(const std::string& inPath) {
    LogCapture capture;
    OpenOutcome outcome;
    {
        auto store = SqliteStore::Open(inPath);
        outcome.inMemory = store->InMemory();
        outcome.movedAside = !store->MovedAsidePath().empty();
        store->SetInt("LEVEL", 4);
        outcome.keepsValues = store->GetInt("LEVEL", 1) == 4;
    }
    // Counted after the block has closed the store, so a line logged while closing would be
    // counted too.
    outcome.logLines = capture.Count("progress store");
    return outcome;
}

// Exit status of a child that runs as root but cannot change its user; 0 means that it wrote its
// report.
constexpr int kCannotDropRights = 2;

// Opens it as a user without rights to the file (this test may run as root, whom no permission
// stops), in a copy of the process, and reports what the store did.
OpenOutcome OpenAndUseWithoutRights(const std::string& inPath) {
    int report[2];
    EXPECT_EQ(::pipe(report), 0);
    // The child works on its own copy of memory, so its result has to come back through the pipe.
    // It leaves with _exit, which keeps it from running the test program's exit handlers and the
    // remaining tests a second time.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        constexpr uid_t kNobody = 65534;
        // The group goes first: once setuid has given up root, setgid would no longer be allowed.
        // A process that is not root keeps the user it has.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(kCannotDropRights);
        const OpenOutcome outcome = OpenAndUse(inPath);
        (void)!::write(report[1], &outcome, sizeof(outcome));
        ::_exit(0);
    }
    ::close(report[1]);
    // The parent has closed its own write end, so if the child dies without reporting, the read
    // returns 0 bytes instead of waiting for ever.
    OpenOutcome outcome;
    EXPECT_EQ(::read(report[0], &outcome, sizeof(outcome)), static_cast<ssize_t>(sizeof(outcome)));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRights) return {};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return outcome;
}

} // namespace

TEST_F(StoreFile, AFileThatIsSoundButNotUsableNowIsLeftAsItIsAndProgressStaysInMemory) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool withoutRights;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& inPath) { fs::create_directory(inPath); }, false},
        {"a pipe", [](const std::string& inPath) { ASSERT_EQ(::mkfifo(inPath.c_str(), 0644), 0); }, false},
        {"another program's database",
         [](const std::string& inPath) {
             Sql(inPath, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) "
                         "VALUES ('keep me')");
         },
         false},
        {"a database whose prefs table is not ours",
         [](const std::string& inPath) { Sql(inPath, "CREATE TABLE prefs (name TEXT, colour TEXT, size INTEGER)"); },
         false},
        {"our store, not readable by this user",
         [](const std::string& inPath) {
             // The temporary store is destroyed at the end of this statement, so the file is
             // closed before its permissions change.
             SqliteStore::Open(inPath)->SetInt("LEVEL", 9);
             fs::permissions(inPath, fs::perms::owner_write);
         },
         true},
        {"our store, readable but not writable by this user",
         [](const std::string& inPath) {
             SqliteStore::Open(inPath)->SetInt("LEVEL", 9);
             fs::permissions(inPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        c.make(m_path);
        // Taken after the case is set up and before the store opens, so a difference later is the
        // store's doing. A journal or other side file left in the folder would show as well.
        const auto before = FolderContents(m_dir);

        const OpenOutcome outcome = c.withoutRights ? OpenAndUseWithoutRights(m_path) : OpenAndUse(m_path);
        if (outcome.inMemory == -1) {
            std::cout << "not tried: " << c.what << " (this machine lets no process give up its rights)\n";
            continue;
        }
        EXPECT_EQ(outcome.inMemory, 1);
        EXPECT_EQ(outcome.movedAside, 0);
        EXPECT_EQ(outcome.keepsValues, 1) << "the launch plays on from memory";
        EXPECT_EQ(outcome.logLines, 1);
        EXPECT_EQ(FolderContents(m_dir), before) << "nothing renamed, made or changed";
    }
    // With the rights back, the next launch finds the progress where it was.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    // The last case left LEVEL 9 in the file. OpenAndUse set LEVEL to 4, but only in memory, so 9
    // is what comes back.
    EXPECT_EQ(SqliteStore::Open(m_path)->GetInt("LEVEL", 1), 9);
}

TEST_F(StoreFile, ADamagedDatabaseIsKeptAsideWithTheBytesItHad) {
    // The page size is fixed before the first table exists, so that page boundaries are known
    // below. 300 values of 100 bytes make at least 30000 bytes, more than seven pages.
    Sql(m_path, "PRAGMA page_size=4096; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO prefs SELECT 'KEY_' || i, randomblob(100) FROM n");
    {
        // A torn page in the middle of the table, as a failing disk leaves it.
        std::fstream file(m_path, std::ios::binary | std::ios::in | std::ios::out);
        // Offset 12288 is the start of the fourth page. The first page with the header stays
        // whole, so the file still looks like a database until its contents are checked.
        file.seekp(4096 * 3);
        const std::string junk(4096, '\xab');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const std::string damaged = Bytes(m_path);

    LogCapture capture;
    auto store = SqliteStore::Open(m_path);
    ASSERT_EQ(store->MovedAsidePath(), m_path + ".damaged");
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(Bytes(m_path + ".damaged"), damaged) << "kept for inspection exactly as it was found";
    // KEY_1 was written to the damaged file; getting the default shows that its rows are not
    // carried over.
    EXPECT_EQ(store->GetInt("KEY_1", -1), -1) << "a fresh store";
    EXPECT_EQ(capture.Count("progress store"), 1);
}
