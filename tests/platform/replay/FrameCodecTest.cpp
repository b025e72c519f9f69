#include "replay/FrameCodec.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using lj::FrameDecoder;
using lj::FrameEncoder;
using lj::InputFrame;

InputFrame Frame(float inStep) {
    InputFrame frame;
    frame.step = inStep;
    return frame;
}

void ExpectSame(const InputFrame& inExpected, const InputFrame& inActual, size_t inIndex) {
    SCOPED_TRACE("frame " + std::to_string(inIndex));
    EXPECT_EQ(inExpected.step, inActual.step);
    EXPECT_EQ(inExpected.buttonsHeld, inActual.buttonsHeld);
    EXPECT_EQ(inExpected.buttonsDown, inActual.buttonsDown);
    EXPECT_EQ(inExpected.keysHeld, inActual.keysHeld);
    EXPECT_EQ(inExpected.keysDown, inActual.keysDown);
    EXPECT_EQ(inExpected.axes, inActual.axes);
    ASSERT_EQ(inExpected.clickCount, inActual.clickCount);
    for (int i = 0; i < inExpected.clickCount; ++i) EXPECT_EQ(inExpected.clicks[i], inActual.clicks[i]);
}

// A run's worth of awkward frames: every field changing alone, long stretches of nothing, a press
// that goes down while still held, clicks only on some frames, a step the loop did not round.
std::vector<InputFrame> AwkwardRun() {
    std::vector<InputFrame> frames;
    const float sixty = InputFrame::QuantizeStep(1.0f / 60.0f);
    frames.push_back(Frame(sixty));
    for (int i = 0; i < 300; ++i) frames.push_back(Frame(sixty)); // more than one repeat count holds
    InputFrame jump = Frame(sixty);
    jump.buttonsHeld = 1u << 0;
    jump.buttonsDown = 1u << 0;
    frames.push_back(jump);
    jump.buttonsDown = 0;
    frames.push_back(jump);
    jump.buttonsDown = 1u << 0; // down again while held: let go and pressed between two frames
    frames.push_back(jump);
    InputFrame stick = Frame(InputFrame::QuantizeStep(0.0173f));
    stick.buttonsHeld = 1u << 31;
    stick.axes[0] = InputFrame::kAxisFull;
    stick.axes[1] = -InputFrame::kAxisFull;
    stick.axes[15] = 1;
    stick.keysHeld = 1u << 13;
    stick.keysDown = 1u << 13;
    frames.push_back(stick);
    stick.axes[0] = -InputFrame::kAxisFull; // the largest jump an axis can make
    stick.keysDown = 0;
    stick.clickCount = 2;
    stick.clicks = {3, static_cast<uint8_t>(1 | InputFrame::kLateClick), 0, 0};
    frames.push_back(stick);
    stick.clickCount = 0;
    frames.push_back(stick); // the same input without the clicks is a repeat
    frames.push_back(stick);
    for (int i = 0; i < 5; ++i) { // a thumb moving the stick a little each frame
        stick.axes[0] = static_cast<int16_t>(stick.axes[0] + (i % 2 == 0 ? 7 : -3));
        stick.axes[1] = static_cast<int16_t>(stick.axes[1] + 3);
        frames.push_back(stick);
    }
    stick.axes[1] = static_cast<int16_t>(stick.axes[1] + 9); // one too far for the smallest form
    frames.push_back(stick);
    stick.axes[0] = static_cast<int16_t>(stick.axes[0] + 127); // the furthest the byte form takes
    stick.axes[1] = static_cast<int16_t>(stick.axes[1] + 127);
    frames.push_back(stick);
    stick.axes[1] = static_cast<int16_t>(stick.axes[1] - 129); // one further
    frames.push_back(stick);
    frames.push_back(Frame(0.0f));          // the game standing still (away, or the grace after)
    frames.push_back(Frame(0.0123456789f)); // not a whole number of units: kept bit for bit
    frames.push_back(Frame(0.0123456789f));
    frames.push_back(Frame(sixty));
    return frames;
}

TEST(FrameCodec, FramesComeBackExactlyAndStillStretchesCostAlmostNothing) {
    const std::vector<InputFrame> frames = AwkwardRun();
    std::vector<uint8_t> bytes;
    FrameEncoder encoder(bytes);
    for (const InputFrame& frame : frames) encoder.Add(frame);
    encoder.Finish();
    EXPECT_EQ(encoder.FrameCount(), frames.size());
    // 300 frames of nothing are three repeat bytes; the rest a few bytes each.
    EXPECT_LT(bytes.size(), 90u);

    FrameDecoder decoder(bytes);
    InputFrame decoded;
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(decoder.Next(decoded)) << "frame " << i;
        ExpectSame(frames[i], decoded, i);
    }
    EXPECT_FALSE(decoder.Next(decoded));
    EXPECT_FALSE(decoder.Failed());
}

TEST(FrameCodec, CutOrSpoiltBytesEndOrFailButNeverReadPastTheEnd) {
    std::vector<uint8_t> bytes;
    FrameEncoder encoder(bytes);
    for (const InputFrame& frame : AwkwardRun()) encoder.Add(frame);
    encoder.Finish();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        FrameDecoder decoder(part);
        InputFrame frame;
        int count = 0;
        while (decoder.Next(frame)) ++count;
        EXPECT_LE(count, static_cast<int>(AwkwardRun().size()));
    }
    // A repeat of nothing, a step back in time, too many clicks, an axis past full and a stick in two
    // forms at once are not frames.
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>{0x80}, std::vector<uint8_t>{0x01, 0x81, 0x80, 0x80, 0xf8, 0x17},
          std::vector<uint8_t>{0x09, 0x02, 0x09}, std::vector<uint8_t>{0x21, 0x80, 0x04, 0x01, 0x80, 0x10},
          std::vector<uint8_t>{0x51, 0x80, 0x04, 0x88, 0x01, 0x01}}) {
        FrameDecoder decoder(bad);
        InputFrame frame;
        EXPECT_FALSE(decoder.Next(frame));
        EXPECT_TRUE(decoder.Failed());
    }
}

TEST(FrameCodec, AxesAndStepsAreKeptAtTheFilesPrecision) {
    EXPECT_EQ(InputFrame::AxisValue(InputFrame::QuantizeAxis(0.5f)), 0.5f);
    EXPECT_EQ(InputFrame::QuantizeAxis(1.7f), InputFrame::kAxisFull);
    EXPECT_EQ(InputFrame::QuantizeAxis(-1.0f), -InputFrame::kAxisFull);
    EXPECT_EQ(InputFrame::QuantizeAxis(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_NEAR(InputFrame::AxisValue(InputFrame::QuantizeAxis(0.3f)), 0.3f, 0.5f / InputFrame::kAxisScale);
    // The headless frame is a whole number of units: rounding changes nothing.
    EXPECT_EQ(InputFrame::QuantizeStep(1.0f / 60.0f), 1.0f / 60.0f);
    EXPECT_EQ(InputFrame::QuantizeStep(0.0f), 0.0f); // the game standing still
    EXPECT_GT(InputFrame::QuantizeStep(1e-6f), 0.0f);
}

} // namespace
