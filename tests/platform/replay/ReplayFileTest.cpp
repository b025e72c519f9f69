#include "replay/ReplayFile.h"
#include "replay/AtomicFile.h"
#include "replay/ReplayService.h"

#include "core/Scene.h"
#include "input/TouchControls.h"
#include "ui/UiSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

lj::Replay SmallReplay() {
    lj::Replay replay;
    lj::ReplayHeader& h = replay.header;
    h.gameVersion = "1.2.3";
    h.level = 12;
    h.displayLevel = 40;
    h.launchSeed = 77;
    h.randomState = {0xDEADBEEF, 1, 2, 624};
    h.startedFrom = "next";
    h.startedLate = true;
    h.startTime = 31.25;
    h.physicsTime = 31.24;
    h.clockFrom = 32.5;
    h.stored = {{"HEART", 3}, {"COMPANION", -1}};
    h.buttons = {"Jump", "Fire1"};
    h.axes = {"Horizontal", "Vertical"};
    h.keys = {"Escape"};
    h.clicks = {"AutoJumpButton"};
    h.result = "passed";
    h.seconds = 42.5;
    h.stateHash = 0x0123456789ABCDEFull;
    h.frameCount = 2550;
    h.figures = {{"coins", 7}, {"falls", 1}};
    replay.frames = {1, 2, 3, 0x80 | 5};
    return replay;
}

// The process id keeps test programs running at the same time out of each other's files. Tests in
// one process share the folder, and create_directories accepts one that already exists. Each
// caller removes it at its end.
fs::path Folder() {
    const fs::path folder = fs::temp_directory_path() / ("ledgejet-replayfile-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

TEST(ReplayFile, EverythingWrittenIsReadBack) {
    const lj::Replay original = SmallReplay();
    lj::Replay read;
    std::string error;
    ASSERT_TRUE(lj::DecodeReplay(lj::EncodeReplay(original), read, error)) << error;
    const lj::ReplayHeader& a = original.header;
    const lj::ReplayHeader& b = read.header;
    EXPECT_EQ(b.gameVersion, a.gameVersion);
    EXPECT_EQ(b.level, a.level);
    EXPECT_EQ(b.displayLevel, a.displayLevel);
    EXPECT_EQ(b.launchSeed, a.launchSeed);
    EXPECT_EQ(b.randomState, a.randomState);
    EXPECT_EQ(b.startedFrom, a.startedFrom);
    EXPECT_EQ(b.startedLate, a.startedLate);
    EXPECT_EQ(b.startTime, a.startTime);
    EXPECT_EQ(b.physicsTime, a.physicsTime);
    EXPECT_EQ(b.clockFrom, a.clockFrom);
    EXPECT_EQ(b.stored, a.stored);
    EXPECT_EQ(b.buttons, a.buttons);
    EXPECT_EQ(b.axes, a.axes);
    EXPECT_EQ(b.keys, a.keys);
    EXPECT_EQ(b.clicks, a.clicks);
    EXPECT_EQ(b.result, a.result);
    EXPECT_EQ(b.seconds, a.seconds);
    EXPECT_EQ(b.stateHash, a.stateHash);
    EXPECT_EQ(b.frameCount, a.frameCount);
    EXPECT_EQ(b.figures, a.figures);
    EXPECT_EQ(read.frames, original.frames);
}

// A run kept before the files carried its figures still reads, with none.
TEST(ReplayFile, AFormatOneFileReadsWithoutFigures) {
    lj::Replay original = SmallReplay();
    original.header.figures.clear();
    std::vector<uint8_t> bytes = lj::EncodeReplay(original);
    // Format 1 is format 2 without the figures' count (one byte, 0) before the frames' size.
    bytes[4] = 1;
    const size_t count = bytes.size() - 4 - original.frames.size() - 1 - 1;
    ASSERT_EQ(bytes[count], 0);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(count));
    const uint32_t crc = lj::Crc32(std::span<const uint8_t>(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    lj::Replay read;
    std::string error;
    ASSERT_TRUE(lj::DecodeReplay(bytes, read, error)) << error;
    EXPECT_EQ(read.header.stateHash, original.header.stateHash);
    EXPECT_TRUE(read.header.figures.empty());
    EXPECT_EQ(read.frames, original.frames);
}

TEST(ReplayFile, ADamagedOrForeignFileIsRefusedWithItsReason) {
    const std::vector<uint8_t> good = lj::EncodeReplay(SmallReplay());
    // Every single flipped bit, wherever it falls, is caught.
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0x10;
        lj::Replay read;
        std::string error;
        EXPECT_FALSE(lj::DecodeReplay(bytes, read, error)) << "byte " << at;
        EXPECT_FALSE(error.empty());
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> future = good;
    future[4] = 3; // format version 3, checksum made right again
    const uint32_t crc = lj::Crc32(std::span<const uint8_t>(future).first(future.size() - 4));
    for (int i = 0; i < 4; ++i) future[future.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x01;
    const Case cases[] = {
        {"flipped byte", flipped, "damaged: its checksum does not match its contents"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 9), "damaged: its checksum does not match"},
        {"another format", future, "replay format 3, this game reads format 2"},
        {"not a replay", std::vector<uint8_t>{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}, "not a replay file"},
        {"empty", {}, "not a replay file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lj::Replay read;
        std::string error;
        EXPECT_FALSE(lj::DecodeReplay(c.bytes, read, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ReplayFile, APlaybackRefusesAnotherGameVersionAndAFileThatIsNotThere) {
    const fs::path folder = Folder();
    const std::string path = (folder / "old.ljr").string();
    std::string error;
    ASSERT_TRUE(lj::SaveReplay(path, SmallReplay(), error)) << error;

    lj::Scene scene;
    lj::TouchControls controls;
    lj::UiSystem ui(scene);
    // The sample was saved as 1.2.3, so this service differs from it in the last number only. A
    // refusal must name both versions and leave the service recording.
    lj::ReplayService replays(scene, controls, ui, "1.2.4");
    EXPECT_FALSE(replays.LoadPlayback(path));
    EXPECT_NE(replays.Problem().find("recorded with game version 1.2.3, this is 1.2.4"), std::string::npos)
        << replays.Problem();
    EXPECT_EQ(replays.GetMode(), lj::ReplayService::Mode::Recording);

    // The same service is asked again, so Problem has to describe the latest failure and not the
    // version mismatch before it.
    EXPECT_FALSE(replays.LoadPlayback((folder / "missing.ljr").string()));
    EXPECT_NE(replays.Problem().find("missing.ljr: cannot be read"), std::string::npos) << replays.Problem();

    // The same file loads once the versions agree, which shows that the version was the sole
    // ground for the first refusal.
    lj::ReplayService same(scene, controls, ui, "1.2.3");
    EXPECT_TRUE(same.LoadPlayback(path));
    EXPECT_EQ(same.GetMode(), lj::ReplayService::Mode::Playing);
    fs::remove_all(folder);
}

TEST(ReplayFile, AKillDuringTheWriteLeavesTheOldFile) {
    const fs::path folder = Folder();
    const std::string path = (folder / "best.ljr").string();
    std::string error;
    ASSERT_TRUE(lj::SaveReplay(path, SmallReplay(), error)) << error;
    lj::Replay bigger = SmallReplay();
    // 200000 bytes against the old file's four, so neither a partly written file nor the new one
    // could be mistaken for the old.
    bigger.frames.assign(200000, 0x81);
    const std::vector<uint8_t> bytes = lj::EncodeReplay(bigger);

    // The kill has to hit a separate process, because the test must live on to look at the file.
    // The new contents are encoded before the fork, which leaves the child nothing but the write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string childError;
        // SIGKILL cannot be caught, so no destructor or cleanup runs in the child, much as in a
        // sudden loss of the app. Were the callback not called, the child would leave through
        // _exit and the WIFSIGNALED check would fail.
        lj::WriteFileAtomically(path, bytes, childError, [] { ::raise(SIGKILL); });
        ::_exit(0);
    }
    int status = 0;
    // Waiting first makes sure the child is dead before the file is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer should have died half way";

    lj::Replay read;
    ASSERT_TRUE(lj::LoadReplay(path, read, error)) << error;
    EXPECT_EQ(read.frames, SmallReplay().frames);

    // Written to the end, the new file replaces the old one whole.
    ASSERT_TRUE(lj::WriteFileAtomically(path, bytes, error)) << error;
    ASSERT_TRUE(lj::LoadReplay(path, read, error)) << error;
    EXPECT_EQ(read.frames.size(), bigger.frames.size());
    fs::remove_all(folder);
}

} // namespace
