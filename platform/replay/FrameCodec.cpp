/*
 * Packs input frames into a compact byte stream and unpacks them again. Each entry is either a
 * count of repeats or a flag byte followed by the fields that differ from the previous frame.
 * Encoder and decoder each keep that last frame and the last step in whole units, and must update
 * them alike, or later differences would be added to the wrong base. The quantizing functions
 * bring live input onto the values that the stream stores compactly.
 */
#include "FrameCodec.h"

#include "ByteStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lj {

namespace {

// The first byte of an entry: which fields changed, or (high bit) how often the last frame repeats.
enum : uint8_t {
    kStep = 1,
    kButtons = 2, // held, then went down
    kKeys = 4,    // held, then went down
    kClicks = 8,
    kStick = 16,     // the first two axes moved a little: both changes in one byte
    kAxes = 32,      // a mask of the axes that changed, then each change
    kStickWide = 64, // the first two axes moved further: a signed byte each
    kRepeat = 128,
};
bool FitsNibble(int inDelta) { return inDelta >= -8 && inDelta <= 7; }
bool FitsByte(int inDelta) { return inDelta >= -128 && inDelta <= 127; }
// The seven bits left beside the repeat flag.
constexpr uint32_t kMaxRepeat = 127;

// Shared by quantizing, encoding and decoding, so the same unit count yields the same float in
// each.
float UnitsToStep(int32_t inUnits) { return static_cast<float>(inUnits / InputFrame::kStepUnitsPerSecond); }

// The step in whole units when it is exactly such a step, else -1.
int32_t StepUnits(float inStep) {
    const double units = std::round(static_cast<double>(inStep) * InputFrame::kStepUnitsPerSecond);
    if (units < 1.0 || units > 1e6) return -1;
    const auto whole = static_cast<int32_t>(units);
    // Converting back proves that no bits are lost; a step that merely lies near a unit is
    // rejected.
    return UnitsToStep(whole) == inStep ? whole : -1;
}

uint32_t FloatBits(float inValue) {
    uint32_t bits = 0;
    std::memcpy(&bits, &inValue, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t inBits) {
    float value = 0.0f;
    std::memcpy(&value, &inBits, sizeof value);
    return value;
}

} // namespace

int16_t InputFrame::QuantizeAxis(float inValue) {
    // NaN and infinities count as a centred axis, since clamping would let NaN through to the
    // integer conversion.
    const float clamped = std::clamp(std::isfinite(inValue) ? inValue : 0.0f, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * kAxisScale));
}

float InputFrame::QuantizeStep(float inSeconds) {
    // A frame that moves no time (the game standing still) stays one.
    if (!(inSeconds > 0.0f)) return 0.0f;
    const double units = std::round(static_cast<double>(inSeconds) * kStepUnitsPerSecond);
    // At least one unit, so that a very short but positive frame does not turn into one that moves
    // no time.
    return UnitsToStep(static_cast<int32_t>(std::clamp(units, 1.0, 1e6)));
}

// Steps are compared by their bits, which tells 0 from -0. A click on either side rules out
// equality, because a repeat entry has no room for clicks.
bool InputFrame::SameInput(const InputFrame& inOther) const {
    return FloatBits(step) == FloatBits(inOther.step) && buttonsHeld == inOther.buttonsHeld &&
           buttonsDown == inOther.buttonsDown && keysHeld == inOther.keysHeld && keysDown == inOther.keysDown &&
           axes == inOther.axes && clickCount == 0 && inOther.clickCount == 0;
}

// Writes the pending count as one byte: three repeats become 0x83.
void FrameEncoder::FlushRepeats() {
    if (m_repeats == 0) return;
    ByteWriter out(*m_bytes);
    out.U8(static_cast<uint8_t>(kRepeat | m_repeats));
    m_repeats = 0;
}

void FrameEncoder::Add(const InputFrame& inFrame) {
    ++m_count;
    if (m_count > 1 && inFrame.SameInput(m_last)) {
        // A full count is written at once: 130 repeats become 0xFF for 127 and later 0x83 for the
        // other 3.
        if (++m_repeats == kMaxRepeat) FlushRepeats();
        return;
    }
    // Earlier repeats must precede this entry, or the decoder would repeat the new frame instead.
    FlushRepeats();
    const bool first = m_count == 1;
    uint8_t flags = 0;
    // The first frame has no predecessor, so its step is written regardless.
    if (first || FloatBits(inFrame.step) != FloatBits(m_last.step)) flags |= kStep;
    if (inFrame.buttonsHeld != m_last.buttonsHeld || inFrame.buttonsDown != m_last.buttonsDown) flags |= kButtons;
    if (inFrame.keysHeld != m_last.keysHeld || inFrame.keysDown != m_last.keysDown) flags |= kKeys;
    uint32_t axisMask = 0;
    for (int i = 0; i < InputFrame::kMaxAxes; ++i)
        if (inFrame.axes[i] != m_last.axes[i]) axisMask |= 1u << i;
    const int stick0 = inFrame.axes[0] - m_last.axes[0];
    const int stick1 = inFrame.axes[1] - m_last.axes[1];
    // The first two axes take the shortest form that holds both changes. Clearing their mask bits
    // keeps them from being written twice; if either change is too large for a byte, they stay in
    // the mask.
    if ((axisMask & 3u) != 0 && FitsNibble(stick0) && FitsNibble(stick1)) {
        flags |= kStick;
        axisMask &= ~3u;
    } else if ((axisMask & 3u) != 0 && FitsByte(stick0) && FitsByte(stick1)) {
        flags |= kStickWide;
        axisMask &= ~3u;
    }
    if (axisMask != 0) flags |= kAxes;
    if (inFrame.clickCount > 0) flags |= kClicks;

    ByteWriter out(*m_bytes);
    out.U8(flags);
    if (flags & kStep) {
        // A step of zero is not a whole unit count here, so it takes the raw form below, which for
        // zero bits is the single byte 1.
        const int32_t units = StepUnits(inFrame.step);
        if (units >= 0) {
            // The low bit 0 marks a unit difference: going from 100 to 103 units gives 3, zigzag
            // 6, written as 12.
            out.Var(ByteWriter::ZigZag(units - m_lastUnits) << 1);
            m_lastUnits = units;
        } else {
            // A step the loop did not round (a tool's own): kept bit for bit.
            out.Var((static_cast<uint64_t>(FloatBits(inFrame.step)) << 1) | 1);
        }
    }
    if (flags & kButtons) {
        out.Var(inFrame.buttonsHeld);
        out.Var(inFrame.buttonsDown);
    }
    if (flags & kKeys) {
        out.Var(inFrame.keysHeld);
        out.Var(inFrame.keysDown);
    }
    // Adding 8 makes each change 0..15: changes of 3 and -2 become 11 and 6, packed as 0x6B.
    if (flags & kStick) out.U8(static_cast<uint8_t>((stick0 + 8) | ((stick1 + 8) << 4)));
    if (flags & kStickWide) {
        out.U8(static_cast<uint8_t>(static_cast<int8_t>(stick0)));
        out.U8(static_cast<uint8_t>(static_cast<int8_t>(stick1)));
    }
    if (flags & kAxes) {
        out.Var(axisMask);
        for (int i = 0; i < InputFrame::kMaxAxes; ++i)
            if (axisMask & (1u << i)) out.SignedVar(inFrame.axes[i] - m_last.axes[i]);
    }
    if (flags & kClicks) {
        out.U8(inFrame.clickCount);
        for (int i = 0; i < inFrame.clickCount; ++i) out.U8(inFrame.clicks[i]);
    }
    m_last = inFrame;
    // Clicks belong to a single frame; keeping the count would stop the next unchanged frame from
    // counting as a repeat.
    m_last.clickCount = 0;
}

// Must follow the last Add, otherwise repeats still being counted never reach the bytes.
void FrameEncoder::Finish() { FlushRepeats(); }

// Returns false both at the end of the bytes and on damage; once damage is found, every later call
// fails too.
bool FrameDecoder::Next(InputFrame& outFrame) {
    if (m_failed) return false;
    if (m_repeats > 0) {
        --m_repeats;
        outFrame = m_last;
        return true;
    }
    if (m_at >= m_bytes.size()) return false;
    // The reader starts at this entry, so its offset is the entry's length, and m_at moves on by
    // that much after the entry is accepted.
    ByteReader in(m_bytes.subspan(m_at));
    const uint8_t flags = in.U8();
    if (flags & kRepeat) {
        m_repeats = flags & kMaxRepeat;
        m_at += in.Offset();
        // The encoder never writes a count of zero, so one here means damage.
        if (m_repeats == 0) {
            m_failed = true;
            return false;
        }
        // This call delivers the first repeat: 0x83 gives one frame now and two from later calls.
        --m_repeats;
        outFrame = m_last;
        return true;
    }
    // Fields without a flag keep the previous frame's values.
    InputFrame frame = m_last;
    frame.clickCount = 0;
    if (flags & kStep) {
        const uint64_t value = in.Var();
        if (value & 1) {
            frame.step = BitsFloat(static_cast<uint32_t>(value >> 1));
        } else {
            const uint64_t zig = value >> 1;
            // Undoes the zigzag and adds the difference: a stored 12 gives 6, then 3 units. A raw
            // step leaves m_lastUnits unchanged, as in the encoder.
            m_lastUnits += static_cast<int32_t>(static_cast<int64_t>(zig >> 1) ^ -static_cast<int64_t>(zig & 1));
            frame.step = UnitsToStep(m_lastUnits);
        }
    }
    if (flags & kButtons) {
        frame.buttonsHeld = static_cast<uint32_t>(in.Var());
        frame.buttonsDown = static_cast<uint32_t>(in.Var());
    }
    if (flags & kKeys) {
        frame.keysHeld = static_cast<uint32_t>(in.Var());
        frame.keysDown = static_cast<uint32_t>(in.Var());
    }
    if (flags & kStick) {
        const uint8_t both = in.U8();
        // Reverses the packing: 0x6B gives 11 - 8 = 3 here and 6 - 8 = -2 for the second axis.
        frame.axes[0] = static_cast<int16_t>(frame.axes[0] + (both & 0x0F) - 8);
        frame.axes[1] = static_cast<int16_t>(frame.axes[1] + (both >> 4) - 8);
    }
    if (flags & kStickWide) {
        frame.axes[0] = static_cast<int16_t>(frame.axes[0] + static_cast<int8_t>(in.U8()));
        frame.axes[1] = static_cast<int16_t>(frame.axes[1] + static_cast<int8_t>(in.U8()));
    }
    if (flags & kAxes) {
        const uint64_t mask = in.Var();
        for (int i = 0; i < InputFrame::kMaxAxes; ++i)
            if (mask & (1u << i)) frame.axes[i] = static_cast<int16_t>(frame.axes[i] + in.SignedVar());
    }
    if (flags & kClicks) {
        frame.clickCount = in.U8();
        // Checked before the loop, so a damaged count cannot write past the clicks a frame can
        // hold.
        if (frame.clickCount > InputFrame::kMaxClicks) {
            m_failed = true;
            return false;
        }
        for (int i = 0; i < frame.clickCount; ++i) frame.clicks[i] = in.U8();
    }
    const auto outOfRange = [](int16_t inAxis) {
        return inAxis < -InputFrame::kAxisFull || inAxis > InputFrame::kAxisFull;
    };
    // Refuses a short entry, an impossible step, an axis outside its range, or both stick forms at
    // once, before the frame is handed out or becomes the base for the next.
    if (in.Failed() || !std::isfinite(frame.step) || frame.step < 0.0f ||
        std::any_of(frame.axes.begin(), frame.axes.end(), outOfRange) || ((flags & kStick) && (flags & kStickWide))) {
        m_failed = true;
        return false;
    }
    m_at += in.Offset();
    m_last = frame;
    outFrame = frame;
    // The caller's copy keeps its clicks, while the base drops them so that repeats do not click
    // again.
    m_last.clickCount = 0;
    return true;
}

} // namespace lj
