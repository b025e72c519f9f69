#include "audio/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace lj;

namespace {

constexpr int kRate = 44100;

std::vector<float> Sine(float inHz, float inAmplitude, double inSeconds, float inPhase = 0.0f) {
    std::vector<float> s(static_cast<size_t>(inSeconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = inAmplitude * std::sin(2.0f * std::numbers::pi_v<float> * inHz * i / kRate + inPhase);
    return s;
}

} // namespace

TEST(Loudness, ASineReadsItsKnownLoudnessAndSilenceIsGatedOut) {
    // A full-scale 1 kHz sine on both speakers reads 0 LUFS; 20 dB down reads -20.
    EXPECT_NEAR(IntegratedLoudness(Sine(997.0f, 1.0f, 5.0), kRate), 0.0, 0.1);
    std::vector<float> tone = Sine(997.0f, 0.1f, 5.0);
    EXPECT_NEAR(IntegratedLoudness(tone, kRate), -20.0, 0.1);
    // Half silence: the gate keeps the programme's loudness, the plain mean halves the energy.
    tone.resize(tone.size() * 2, 0.0f);
    EXPECT_NEAR(IntegratedLoudness(tone, kRate), -20.0, 0.2);
    EXPECT_NEAR(SpanLoudness(tone, kRate), -23.0, 0.1);
    EXPECT_LE(IntegratedLoudness(std::vector<float>(kRate, 0.0f), kRate), kSilenceLufs);
    // The K-weighting: bass counts for less than the same level at 1 kHz.
    EXPECT_LT(IntegratedLoudness(Sine(60.0f, 0.1f, 5.0), kRate), -20.5);
}

TEST(Loudness, TruePeakFindsThePeaksBetweenSamples) {
    // A quarter of the rate, sampled 45 degrees off its crests: every sample at 0.707, the wave at 1.
    const std::vector<float> s = Sine(kRate / 4.0f, 1.0f, 0.1, std::numbers::pi_v<float> / 4.0f);
    EXPECT_NEAR(SamplePeakDb(s), -3.01, 0.05);
    EXPECT_NEAR(TruePeakDb(s), 0.0, 0.3);
}
