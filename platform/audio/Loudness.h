#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace lj {

// Loudness as the broadcast and streaming world measures it (K-weighted, in LUFS; a difference
// of loudness is in LU), so the game's clips can be set to a loudness rather than to a peak, and
// a recording of the game can be checked against the usual targets for phones.
//
// Every signal here is mono and counted as heard on both speakers of a phone (left = right), the
// way the device plays it; that reads 3 LU above the same samples counted as a single channel.

// The K-weighting filter: a high shelf for the head's effect and a high-pass under 40 Hz.
class KWeighting {
public:
    explicit KWeighting(double inSampleRate);
    double Process(double inSample);

private:
    struct Stage {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Process(double inSample);
    };
    Stage m_shelf, m_highPass;
};

// What a silent signal reads: far below anything audible.
inline constexpr double kSilenceLufs = -120.0;

// Integrated loudness of a programme: 400 ms blocks stepping 100 ms, gated at -70 LUFS and 10 LU
// under the ungated mean. A signal shorter than one block is measured over its own length.
double IntegratedLoudness(std::span<const float> inSamples, int inSampleRate);
// Loudness over the whole span, ungated: how loud a short sound is over its own length.
double SpanLoudness(std::span<const float> inSamples, int inSampleRate);
// The highest momentary loudness (400 ms window, stepping 10 ms).
double MaxMomentaryLoudness(std::span<const float> inSamples, int inSampleRate);
// How loud a sound effect is heard: its loudest 400 ms, or its whole length when it is shorter.
double EffectLoudness(std::span<const float> inSamples, int inSampleRate);
// True peak in dB relative to full scale (dBTP): the peak of the signal upsampled four times, so
// the peaks between samples that a converter will draw count too.
double TruePeakDb(std::span<const float> inSamples);
// Largest absolute sample in dB relative to full scale.
double SamplePeakDb(std::span<const float> inSamples);

// Scales the samples so that inMeasure reads inTargetLufs (a silent buffer stays silent).
// Returns the gain applied.
using LoudnessMeasure = double (*)(std::span<const float>, int);
float NormalizeLoudness(std::vector<float>& ioSamples, double inTargetLufs, int inSampleRate,
                        LoudnessMeasure inMeasure);

} // namespace lj
