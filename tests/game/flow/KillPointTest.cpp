// A kill at each write a change makes, and what the next launch finds: all of the change or none.
#include "../../common/KillingVfs.h"
#include "../results/RunSteps.h"

#include "ads/LocalAdNetwork.h"
#include "game/scene/Sounds.h"
#include "storage/SqliteStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

using namespace steps;
namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::string>;

// Every row of the store's table, values quoted with their kind, as a fresh launch reads them.
// The files are copied first: the next launch is another process, finding only what is on disk.
Table NextLaunch(const std::string& inStorePath, bool& outOpenedClean) {
    // The copy gets a directory of its own, emptied first, so that no file of an earlier launch is
    // read together with this one.
    const fs::path dir = fs::path(inStorePath).parent_path() / "next-launch";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string copy = (dir / "progress.db").string();
    // In WAL mode a committed row may still be only in the -wal file, so copying the main file
    // alone could lose it. SQLite finds the companions by name, hence the same suffixes on the
    // copy.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(inStorePath + suffix)) fs::copy_file(inStorePath + suffix, copy + suffix);
    {
        // The store is closed at the end of this block, before the plain connection below opens
        // the same copy. Opening counts as clean only if the store neither fell back to memory nor
        // moved the file aside.
        auto store = lj::SqliteStore::Open(copy);
        outOpenedClean = !store->InMemory() && store->MovedAsidePath().empty();
    }
    Table rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    // quote() keeps the kind visible: the number 5 reads as 5, the text as '5'. It also turns a
    // NULL value into the text NULL, so the column pointer can be made into a string.
    sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM prefs", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(select);
    sqlite3_close(db);
    fs::remove_all(dir);
    return rows;
}

// The store's files as they are, to be put back in place, in the same files: the game's open
// connection keeps them open and mapped, and finds them exactly as it left them.
class FilesSnapshot {
public:
    // A file that cannot be opened gets no entry, which Restore takes as a file to remove; an
    // empty file gets an empty entry and is kept.
    explicit FilesSnapshot(const std::string& inPath) : m_path(inPath) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::ifstream in(inPath + suffix, std::ios::binary);
            if (in) m_bytes[suffix] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    void Restore() const {
        // The constructor never records a -journal, so one that appeared since is always removed
        // here; left in place, SQLite could roll it back into the restored file.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const std::string path = m_path + suffix;
            auto kept = m_bytes.find(suffix);
            if (kept == m_bytes.end()) {
                std::error_code ignored;
                fs::remove(path, ignored);
                continue;
            }
            // Opened without O_TRUNC: cutting the file to nothing first would take the pages from
            // under the mapping of the open connection. The old bytes are written over the new
            // ones instead.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0) << path;
            ASSERT_EQ(::pwrite(fd, kept->second.data(), kept->second.size(), 0),
                      static_cast<ssize_t>(kept->second.size()));
            // Cuts off what a child appended: a file kept at 4096 bytes that has grown to 8192
            // goes back to 4096.
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kept->second.size())), 0);
            ::close(fd);
        }
    }

private:
    std::string m_path;
    std::map<std::string, std::string> m_bytes;
};

struct ChildRun {
    bool killed;
    // Stays -1 when the child is killed, since it dies before it can report its count.
    int64_t writes;
};

// Runs the action in a copy of this process that dies just before write inKillAt (0: never) and
// otherwise leaves at once, without a clean-up that could store more.
ChildRun InAChild(PlayHarness& ioGame, const std::function<void(PlayHarness&)>& inAction, int64_t inKillAt) {
    int report[2];
    EXPECT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // Armed after the fork, so only the child can be killed; the test's own process goes on
        // unharmed.
        killing_vfs::KillAtWrite(inKillAt);
        inAction(ioGame);
        const int64_t writes = killing_vfs::WritesSoFar();
        // Failures noted in the child stay in its copy of the memory, so the exit status 3 has to
        // carry them to the parent.
        const bool failed = ::testing::Test::HasFailure();
        (void)!::write(report[1], &writes, sizeof(writes));
        ::_exit(failed ? 3 : 0);
    }
    ::close(report[1]);
    // The parent's write end is closed before this read; otherwise, after a killed child, the read
    // would wait for ever instead of meeting the end of the pipe.
    int64_t writes = -1;
    (void)!::read(report[0], &writes, sizeof(writes));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only SIGKILL counts as the planned death. A crash by another signal fails the expectation
    // below.
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the action failed in the child (status " << status << ")";
    return {killed, writes};
}

std::string Differences(const Table& inFrom, const Table& inTo) {
    std::ostringstream out;
    for (const auto& [key, value] : inTo)
        if (auto it = inFrom.find(key); it == inFrom.end() || it->second != value)
            out << key << ": " << (it == inFrom.end() ? "(absent)" : it->second) << " -> " << value << "; ";
    return out.str();
}

// The split matters: setUp runs once in the test's process, before the snapshot, while act runs
// anew in a child for the full run and for each kill point, from the same state in memory.
struct Change {
    const char* name;
    // Brings the game to the moment just before the change, as a player would.
    std::function<void(PlayHarness&)> setUp;
    // The player's step that makes the change.
    std::function<void(PlayHarness&)> act;
};

// A missed tap returns from this helper only. The test notices it through HasFailure after setUp,
// or through the child's exit status during act.
void Tapped(PlayHarness& ioGame, const char* inButton) {
    ASSERT_TRUE(ioGame.Tap(inButton)) << inButton;
    ioGame.RunFrames(1);
}

const Change kChanges[] = {
    {"DailyClaim",
     [](PlayHarness& game) {
         game.RunToMainMenu();
         game.Store("TOTAL_COIN", 5);
         game.Store("MY_REWARD_KEY", 100);
         Tapped(game, "DailyRewardButton");
         game.RunFrames(1);
     },
     [](PlayHarness& game) { Tapped(game, "ClaimButton"); }},
    {"HeartPurchase",
     [](PlayHarness& game) {
         game.RunToMainMenu();
         game.Store("TOTAL_COIN", 100);
         game.Store("HEART", 2);
         Tapped(game, "CustomizeButton");
         Tapped(game, "PowerUpsTabButton");
     },
     [](PlayHarness& game) { Tapped(game, "BuyHeartButton"); }},
    {"CompanionPurchase",
     [](PlayHarness& game) {
         game.RunToMainMenu();
         game.Store("TOTAL_COIN", 100000);
         Tapped(game, "CustomizeButton");
         Tapped(game, "CompanionsTabButton");
     },
     [](PlayHarness& game) { Tapped(game, "CompanionBuyButton1"); }},
    {"ContinueWithAHeart",
     [](PlayHarness& game) {
         game.Store("HEART", 2);
         StartRun(game);
         FailRun();
         WaitForResult(game);
     },
     [](PlayHarness& game) { Tapped(game, "HeartButton"); }},
    {"PassedLevel", [](PlayHarness& game) { StartRun(game); }, [](PlayHarness&) { PassRun(5); }},
    {"DoubleCoins",
     [](PlayHarness& game) {
         game.Store("TOTAL_COIN", 40);
         StartRun(game);
         PassRun(5);
         WaitForResult(game);
     },
     [](PlayHarness& game) {
         // The tap and the video are one act, so the kill points cover the writes of both.
         Tapped(game, "DoubleCoinButton");
         WatchVideo(game);
     }},
    {"RankReset",
     [](PlayHarness& game) {
         game.RunToMainMenu();
         game.Store("LEVEL", 23);
         game.Store("DISPLAY_LEVEL", 40);
         game.Store("TOTAL_COIN", 70);
         game.Store("COIN_CONSUMED", 1);
         Tapped(game, "SettingsButton");
     },
     [](PlayHarness& game) { Tapped(game, "ResetRankButton"); }},
};

void PrintTo(const Change& inChange, std::ostream* outStream) { *outStream << inChange.name; }

class KillPoint : public ::testing::TestWithParam<Change> {};

} // namespace

TEST_P(KillPoint, EveryWriteOfTheChangeLeavesAllOfItOrNoneAtTheNextLaunch) {
    killing_vfs::Install();
    PlayHarness game;
    const Change& change = GetParam();
    change.setUp(game);
    ASSERT_FALSE(HasFailure());
    // The sounds' own thread must be done: a copy of the process takes only this thread along.
    (void)GameSounds().Clip(lj::SoundId::RunMusic)->Pcm();

    const FilesSnapshot snapshot(game.StorePath());
    bool clean = false;
    const Table before = NextLaunch(game.StorePath(), clean);
    ASSERT_TRUE(clean);

    const ChildRun whole = InAChild(game, change.act, 0);
    ASSERT_FALSE(whole.killed);
    const Table after = NextLaunch(game.StorePath(), clean);
    ASSERT_NE(before, after) << "the change stores something";
    snapshot.Restore();
    ASSERT_GT(whole.writes, 0);

    int none = 0, all = 0;
    for (int64_t point = 1; point <= whole.writes; ++point) {
        SCOPED_TRACE("killed before write " + std::to_string(point) + " of " + std::to_string(whole.writes));
        const ChildRun run = InAChild(game, change.act, point);
        EXPECT_TRUE(run.killed);
        const Table found = NextLaunch(game.StorePath(), clean);
        EXPECT_TRUE(clean) << "the next launch opens the file as it is";
        if (found == before)
            ++none;
        else if (found == after)
            ++all;
        else
            ADD_FAILURE() << "part of the change was kept: " << Differences(before, found);
        snapshot.Restore();
    }
    std::cout << change.name << ": " << whole.writes << " kill points, " << none << " left none of the change, " << all
              << " all of it, " << (whole.writes - none - all) << " part of it\n";
    RecordProperty("kill_points", static_cast<int>(whole.writes));
    RecordProperty("none", none);
    RecordProperty("all", all);
}

INSTANTIATE_TEST_SUITE_P(Changes, KillPoint, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& inInfo) { return inInfo.param.name; });
