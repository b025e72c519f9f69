#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lj {

// One frame of a run as the game read it: the frame's time step, every named button (held, went
// down), every key, every axis, and the interface buttons clicked before the frame. Indices refer
// to the name lists of the replay's header.
struct InputFrame {
    static constexpr int kMaxAxes = 16;
    static constexpr int kMaxClicks = 4;

    float step = 0.0f;
    uint32_t buttonsHeld = 0;
    uint32_t buttonsDown = 0;
    uint32_t keysHeld = 0;
    uint32_t keysDown = 0;
    std::array<int16_t, kMaxAxes> axes{}; // in steps of 1 / kAxisScale
    uint8_t clickCount = 0;
    // A click's name index; kLateClick set when it came during the frame's updates (a script's
    // tap), not before the frame read its input (a finger).
    std::array<uint8_t, kMaxClicks> clicks{};
    static constexpr uint8_t kLateClick = 0x80;

    // Axes are kept at this precision: finer than a thumb can aim on a stick a hundred-odd pixels
    // across, coarse enough that a moving stick costs a byte or two a frame.
    static constexpr float kAxisScale = 256.0f;
    static constexpr int kAxisFull = 256;
    static int16_t QuantizeAxis(float inValue);
    static float AxisValue(int16_t inQuantized) { return static_cast<float>(inQuantized) / kAxisScale; }

    // Frame times are kept in units of 1/7680 s (a 60 Hz frame is 128 units, a 144 Hz one 53.3).
    static constexpr double kStepUnitsPerSecond = 7680.0;
    // The nearest step the file stores in units (at least one unit), or 0 for a still frame.
    static float QuantizeStep(float inSeconds);

    bool SameInput(const InputFrame& inOther) const;
};

// Appends frames, each against the one before: a frame like the last costs nothing until the
// repeat count is written, a moving stick (the first two axes) two or three bytes. Never allocates once the buffer has
// room (the caller reserves it).
class FrameEncoder {
public:
    explicit FrameEncoder(std::vector<uint8_t>& ioBytes) : m_bytes(&ioBytes) {}
    void Add(const InputFrame& inFrame);
    // Writes a pending repeat count; call once after the last frame.
    void Finish();
    size_t FrameCount() const { return m_count; }

private:
    void FlushRepeats();

    std::vector<uint8_t>* m_bytes;
    InputFrame m_last{};
    int32_t m_lastUnits = 0;
    uint32_t m_repeats = 0;
    size_t m_count = 0;
};

// Reads FrameEncoder's frames in order. Next returns false at the end or, with Failed(), on
// bytes that are not frames.
class FrameDecoder {
public:
    explicit FrameDecoder(std::span<const uint8_t> inBytes) : m_bytes(inBytes) {}
    bool Next(InputFrame& outFrame);
    bool Failed() const { return m_failed; }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
    InputFrame m_last{};
    int32_t m_lastUnits = 0;
    uint32_t m_repeats = 0;
    bool m_failed = false;
};

} // namespace lj
