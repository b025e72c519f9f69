#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lj {

// What a replay file says about its run, besides the frames. Everything the run depended on that
// the frames do not carry: the game it was made with, where the level came from, and the stored
// values that change play. Names of buttons, axes, keys and clicked buttons are listed here once;
// the frames refer to them by their place in these lists.
struct ReplayHeader {
    std::string gameVersion;
    int32_t level = 0;                 // the level number the generator built
    int32_t displayLevel = 0;          // the number the player sees
    uint32_t launchSeed = 0;           // the shared random generator's seed at launch (the level grid's jitter)
    std::vector<uint32_t> randomState; // the shared random generator as the level was built
    std::string startedFrom;           // how the run began, in the game's own words ("menu", "next")
    bool startedLate = false;          // it began during a frame's updates, not before the frame read its input
    double startTime = 0.0;            // the game clock as the run began
    double physicsTime = 0.0;          // and the physics steps' clock
    double clockFrom = 0.0;            // the game time the run's seconds count from (the player took over)
    std::vector<std::pair<std::string, int32_t>> stored;
    std::vector<std::string> buttons, axes, keys, clicks;

    // How the recorded run ended; a replay must end the same way.
    std::string result; // "passed", "failed", ...
    double seconds = 0.0;
    uint64_t stateHash = 0;
    uint32_t frameCount = 0;
    // What the run came to, as the stats screen shows it ("coins", "falls"); none in format 1.
    std::vector<std::pair<std::string, int32_t>> figures;
};

struct Replay {
    ReplayHeader header;
    std::vector<uint8_t> frames; // see FrameCodec
};

inline constexpr uint16_t kReplayFormatVersion = 2;
// The oldest format this game still reads (format 1 lacks the run's figures).
inline constexpr uint16_t kOldestReplayFormat = 1;
// Far above a long run (ten minutes take a few tens of kilobytes): anything bigger is not ours.
inline constexpr size_t kMaxReplayFileBytes = 4u << 20;

// The file: "LJRP", the format version, the header, the frames, and a CRC-32 of all that before it.
std::vector<uint8_t> EncodeReplay(const Replay& inReplay);
// False with a reason a person can act on ("damaged: checksum does not match", "format 3, this
// game reads 1") for anything that is not a whole, unchanged replay of this format.
bool DecodeReplay(std::span<const uint8_t> inBytes, Replay& outReplay, std::string& outError);

// Written beside its final name and renamed over it, so a reader sees the old file or the new
// one, never half of one. False with a reason.
bool SaveReplay(const std::string& inPath, const Replay& inReplay, std::string& outError);
bool LoadReplay(const std::string& inPath, Replay& outReplay, std::string& outError);

// IEEE CRC-32, as zip and PNG compute it.
uint32_t Crc32(std::span<const uint8_t> inBytes);

} // namespace lj
