#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lj {

namespace {

// Both speakers carry the same signal: twice the energy of one channel.
constexpr double kBothSpeakers = 2.0;

// The negated test also sends NaN to the silent reading. A mean square of 0.5 doubles to 1.0 and
// reads -0.691 LUFS.
double LufsOf(double inMeanSquare) {
    if (!(inMeanSquare > 0.0)) return kSilenceLufs;
    return std::max(kSilenceLufs, -0.691 + 10.0 * std::log10(kBothSpeakers * inMeanSquare));
}

// The K-weighted signal's mean square over the whole clip and over windows of inWindow samples
// every inStep samples (none when the clip is shorter than a window).
struct WeightedMeans {
    double whole = 0.0;
    std::vector<double> windows;
};

// One pass over the samples with a running sum of the weighted squares, kept only where a window
// begins: the same sums in the same order as a table of every square would give, in a few
// hundred numbers instead of a clip's length of them (a music loop is half a million samples).
WeightedMeans KWeightedMeans(std::span<const float> inSamples, int inSampleRate, size_t inWindow, size_t inStep) {
    KWeighting filter(inSampleRate);
    const size_t n = inSamples.size();
    const size_t count = inWindow > 0 && inStep > 0 && n >= inWindow ? (n - inWindow) / inStep + 1 : 0;
    WeightedMeans means;
    means.windows.resize(count);
    std::vector<double> sumAtStart(count, 0.0);
    size_t started = 0;
    size_t ended = 0;
    double sum = 0.0; // of the first i squares
    for (size_t i = 0;; ++i) {
        for (; started < count && started * inStep == i; ++started) sumAtStart[started] = sum;
        for (; ended < count && ended * inStep + inWindow == i; ++ended)
            means.windows[ended] = (sum - sumAtStart[ended]) / static_cast<double>(inWindow);
        if (i == n) break;
        const double y = filter.Process(inSamples[i]);
        sum += y * y;
    }
    means.whole = n > 0 ? sum / static_cast<double>(n) : 0.0;
    return means;
}

double MeanOf(const std::vector<double>& inValues) {
    double sum = 0.0;
    for (double v : inValues) sum += v;
    return inValues.empty() ? 0.0 : sum / static_cast<double>(inValues.size());
}

} // namespace

double KWeighting::Stage::Process(double inSample) {
    const double y = b0 * inSample + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value moves first; the other way round, x2 and y2 would receive the new sample's
    // values.
    x2 = x1;
    x1 = inSample;
    y2 = y1;
    y1 = y;
    return y;
}

KWeighting::KWeighting(double inSampleRate) {
    // The two stages of the standard, from their analogue prototypes, so any rate works.
    {
        const double gainDb = 3.999843853973347, f0 = 1681.974450955533, q = 0.7071752369554196;
        // The tangent warps the corner frequency for the bilinear transform; it stays positive
        // only for rates above twice f0.
        const double k = std::tan(std::numbers::pi * f0 / inSampleRate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        // Coefficients go in as b0, b1, b2, a1, a2, already divided by a0. The shelf passes low
        // frequencies at gain 1 and lifts the top by vh, about 1.585.
        m_shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                   2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / inSampleRate);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator sums to zero (1 - 2 + 1), so a constant offset in the signal dies away.
        m_highPass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
}

double KWeighting::Process(double inSample) { return m_highPass.Process(m_shelf.Process(inSample)); }

double IntegratedLoudness(std::span<const float> inSamples, int inSampleRate) {
    const size_t block = static_cast<size_t>(0.4 * inSampleRate);
    const WeightedMeans means = KWeightedMeans(inSamples, inSampleRate, block, block / 4);
    if (inSamples.size() < block) return LufsOf(means.whole);
    std::vector<double> loud;
    for (double z : means.windows)
        if (LufsOf(z) > -70.0) loud.push_back(z);
    if (loud.empty()) return kSilenceLufs;
    const double relativeGate = LufsOf(MeanOf(loud)) - 10.0;
    std::vector<double> kept;
    for (double z : loud)
        if (LufsOf(z) > relativeGate) kept.push_back(z);
    return LufsOf(MeanOf(kept));
}

double SpanLoudness(std::span<const float> inSamples, int inSampleRate) {
    return LufsOf(KWeightedMeans(inSamples, inSampleRate, 0, 0).whole);
}

double MaxMomentaryLoudness(std::span<const float> inSamples, int inSampleRate) {
    const size_t window = static_cast<size_t>(0.4 * inSampleRate);
    const WeightedMeans means =
        KWeightedMeans(inSamples, inSampleRate, window, static_cast<size_t>(0.01 * inSampleRate));
    if (inSamples.size() < window)
        return LufsOf(means.whole * static_cast<double>(inSamples.size()) / static_cast<double>(window));
    double loudest = 0.0;
    for (double z : means.windows) loudest = std::max(loudest, z);
    return LufsOf(loudest);
}

double EffectLoudness(std::span<const float> inSamples, int inSampleRate) {
    // The momentary measure would spread a short sound over 400 ms, making a 100 ms one read about
    // 6 LU too low.
    if (inSamples.size() < static_cast<size_t>(0.4 * inSampleRate)) return SpanLoudness(inSamples, inSampleRate);
    return MaxMomentaryLoudness(inSamples, inSampleRate);
}

double TruePeakDb(std::span<const float> inSamples) {
    // Four phases of a windowed sinc, 12 taps each side: enough to find overs a converter draws.
    constexpr int kFactor = 4;
    constexpr int kHalf = 12;
    double peak = 0.0;
    const auto n = static_cast<long>(inSamples.size());
    for (long i = 0; i < n; ++i) {
        // Phase 0 is the sample itself. Leaving it out of the inner loop also keeps x away from 0,
        // where the sinc would divide by zero.
        peak = std::max(peak, std::fabs(static_cast<double>(inSamples[i])));
        for (int phase = 1; phase < kFactor; ++phase) {
            const double offset = static_cast<double>(phase) / kFactor;
            double sum = 0.0;
            for (int k = -kHalf + 1; k <= kHalf; ++k) {
                const long j = i + k;
                // Samples beyond either end count as zero; j is signed so that it can go below 0
                // here.
                if (j < 0 || j >= n) continue;
                const double x = offset - k;
                const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                // x stays within 11.75 of zero, so the window fades towards the edge at 12 without
                // reaching it.
                const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kHalf);
                sum += inSamples[j] * sinc * window;
            }
            peak = std::max(peak, std::fabs(sum));
        }
    }
    return peak > 0.0 ? 20.0 * std::log10(peak) : kSilenceLufs;
}

double SamplePeakDb(std::span<const float> inSamples) {
    float peak = 0.0f;
    for (float s : inSamples) peak = std::max(peak, std::fabs(s));
    return peak > 0.0f ? 20.0 * std::log10(peak) : kSilenceLufs;
}

// Measures once and applies one gain: a reading of -26 with a target of -20 gives 10^(6/20), about
// 1.995. A silent reading returns 1 and leaves the samples alone, as no finite gain suits true
// silence.
float NormalizeLoudness(std::vector<float>& ioSamples, double inTargetLufs, int inSampleRate,
                        LoudnessMeasure inMeasure) {
    const double now = inMeasure(ioSamples, inSampleRate);
    if (now <= kSilenceLufs) return 1.0f;
    const auto gain = static_cast<float>(std::pow(10.0, (inTargetLufs - now) / 20.0));
    for (float& s : ioSamples) s *= gain;
    return gain;
}

} // namespace lj
