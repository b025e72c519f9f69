#include "ReplayFile.h"

#include "AtomicFile.h"
#include "ByteStream.h"

#include <array>
#include <cstring>

namespace lj {

namespace {

constexpr std::array<uint8_t, 4> kMagic{'L', 'J', 'R', 'P'};
constexpr size_t kMaxText = 256;
constexpr size_t kMaxList = 256;
constexpr uint64_t kMaxRandomWords = 1024;

void WriteNames(ByteWriter& ioOut, const std::vector<std::string>& inNames) {
    ioOut.Var(inNames.size());
    for (const std::string& name : inNames) ioOut.Text(name);
}

// The count is tested before the list is touched, so a wild number neither clears outNames nor
// drives the loop. The loop also stops at the first failed read.
bool ReadNames(ByteReader& ioIn, std::vector<std::string>& outNames) {
    const uint64_t count = ioIn.Var();
    if (count > kMaxList) return false;
    outNames.clear();
    for (uint64_t i = 0; i < count && !ioIn.Failed(); ++i) outNames.push_back(ioIn.Text(kMaxText));
    return !ioIn.Failed();
}

// Copies the bit pattern instead of converting the number, so a time comes back exactly as it was:
// 1.0 travels as 0x3FF0000000000000.
uint64_t DoubleBits(double inValue) {
    uint64_t bits = 0;
    std::memcpy(&bits, &inValue, sizeof bits);
    return bits;
}

double BitsDouble(uint64_t inBits) {
    double value = 0.0;
    std::memcpy(&value, &inBits, sizeof value);
    return value;
}

} // namespace

uint32_t Crc32(std::span<const uint8_t> inBytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Entry 128, for example, shifts down to 1 in seven rounds and turns into 0xEDB88320
            // in the eighth.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t byte : inBytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    // With the start value of all ones, this final inversion makes the checksum of no bytes 0.
    return crc ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> EncodeReplay(const Replay& inReplay) {
    const ReplayHeader& h = inReplay.header;
    std::vector<uint8_t> bytes(kMagic.begin(), kMagic.end());
    bytes.reserve(inReplay.frames.size() + 512);
    ByteWriter out(bytes);
    out.Fixed(kReplayFormatVersion, 2);
    out.Text(h.gameVersion);
    out.SignedVar(h.level);
    out.SignedVar(h.displayLevel);
    out.Fixed(h.launchSeed, 4);
    out.Var(h.randomState.size());
    for (const uint32_t word : h.randomState) out.Fixed(word, 4);
    out.Text(h.startedFrom);
    out.U8(h.startedLate ? 1 : 0);
    out.Fixed(DoubleBits(h.startTime), 8);
    out.Fixed(DoubleBits(h.physicsTime), 8);
    out.Fixed(DoubleBits(h.clockFrom), 8);
    out.Var(h.stored.size());
    for (const auto& [key, value] : h.stored) {
        out.Text(key);
        out.SignedVar(value);
    }
    WriteNames(out, h.buttons);
    WriteNames(out, h.axes);
    WriteNames(out, h.keys);
    WriteNames(out, h.clicks);
    out.Text(h.result);
    out.Fixed(DoubleBits(h.seconds), 8);
    out.Fixed(h.stateHash, 8);
    out.Var(h.frameCount);
    out.Var(h.figures.size());
    for (const auto& [name, value] : h.figures) {
        out.Text(name);
        out.SignedVar(value);
    }
    out.Var(inReplay.frames.size());
    bytes.insert(bytes.end(), inReplay.frames.begin(), inReplay.frames.end());
    out.Fixed(Crc32(bytes), 4);
    return bytes;
}

bool DecodeReplay(std::span<const uint8_t> inBytes, Replay& outReplay, std::string& outError) {
    if (inBytes.size() < kMagic.size() + 2 + 4 || !std::equal(kMagic.begin(), kMagic.end(), inBytes.begin())) {
        outError = "not a replay file";
        return false;
    }
    if (inBytes.size() > kMaxReplayFileBytes) {
        outError = "larger than any replay (" + std::to_string(inBytes.size()) + " bytes)";
        return false;
    }
    const std::span<const uint8_t> body = inBytes.first(inBytes.size() - 4);
    ByteReader tail(inBytes.last(4));
    if (Crc32(body) != static_cast<uint32_t>(tail.Fixed(4))) {
        outError = "damaged: its checksum does not match its contents";
        return false;
    }
    ByteReader in(body.subspan(kMagic.size()));
    const auto version = static_cast<uint16_t>(in.Fixed(2));
    if (version < kOldestReplayFormat || version > kReplayFormatVersion) {
        outError = "replay format " + std::to_string(version) + ", this game reads format " +
                   std::to_string(kReplayFormatVersion);
        return false;
    }
    Replay replay;
    ReplayHeader& h = replay.header;
    h.gameVersion = in.Text(kMaxText);
    h.level = static_cast<int32_t>(in.SignedVar());
    h.displayLevel = static_cast<int32_t>(in.SignedVar());
    h.launchSeed = static_cast<uint32_t>(in.Fixed(4));
    const uint64_t words = in.Var();
    if (words > kMaxRandomWords) {
        outError = "damaged: its header does not read as a replay's";
        return false;
    }
    for (uint64_t i = 0; i < words && !in.Failed(); ++i) h.randomState.push_back(static_cast<uint32_t>(in.Fixed(4)));
    h.startedFrom = in.Text(kMaxText);
    h.startedLate = in.U8() != 0;
    h.startTime = BitsDouble(in.Fixed(8));
    h.physicsTime = BitsDouble(in.Fixed(8));
    h.clockFrom = BitsDouble(in.Fixed(8));
    const uint64_t storedCount = in.Var();
    bool ok = storedCount <= kMaxList;
    for (uint64_t i = 0; ok && i < storedCount && !in.Failed(); ++i) {
        std::string key = in.Text(kMaxText);
        h.stored.emplace_back(std::move(key), static_cast<int32_t>(in.SignedVar()));
    }
    ok = ok && ReadNames(in, h.buttons) && ReadNames(in, h.axes) && ReadNames(in, h.keys) && ReadNames(in, h.clicks);
    h.result = in.Text(kMaxText);
    h.seconds = BitsDouble(in.Fixed(8));
    h.stateHash = in.Fixed(8);
    h.frameCount = static_cast<uint32_t>(in.Var());
    const uint64_t figureCount = version >= 2 ? in.Var() : 0;
    ok = ok && figureCount <= kMaxList;
    for (uint64_t i = 0; ok && i < figureCount && !in.Failed(); ++i) {
        std::string name = in.Text(kMaxText);
        h.figures.emplace_back(std::move(name), static_cast<int32_t>(in.SignedVar()));
    }
    const uint64_t frameBytes = in.Var();
    ok = ok && !in.Failed() && frameBytes == body.size() - kMagic.size() - in.Offset();
    if (!ok) {
        outError = "damaged: its header does not read as a replay's";
        return false;
    }
    const auto frames = body.subspan(kMagic.size() + in.Offset());
    replay.frames.assign(frames.begin(), frames.end());
    outReplay = std::move(replay);
    return true;
}

bool SaveReplay(const std::string& inPath, const Replay& inReplay, std::string& outError) {
    const std::vector<uint8_t> bytes = EncodeReplay(inReplay);
    return WriteFileAtomically(inPath, bytes, outError);
}

bool LoadReplay(const std::string& inPath, Replay& outReplay, std::string& outError) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(inPath, kMaxReplayFileBytes, bytes, outError)) return false;
    if (!DecodeReplay(bytes, outReplay, outError)) {
        outError = inPath + ": " + outError;
        return false;
    }
    return true;
}

} // namespace lj
