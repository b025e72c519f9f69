#include "SampleOps.h"

#include <algorithm>
#include <cmath>

namespace lj {

float MidiToHz(float inNote) { return 440.0f * std::pow(2.0f, (inNote - 69.0f) / 12.0f); }

void NormalizePeak(std::vector<float>& ioSamples, float inPeak) {
    float peak = 0.0f;
    for (float s : ioSamples) peak = std::max(peak, std::fabs(s));
    if (peak <= 1e-9f) return;
    const float gain = inPeak / peak;
    for (float& s : ioSamples) s *= gain;
}

void SoftClip(std::vector<float>& ioSamples, float inDrive) {
    const float drive = std::max(0.01f, inDrive);
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : ioSamples) s = std::tanh(s * drive) * norm;
}

void FadeEdges(std::vector<float>& ioSamples, size_t inFadeInSamples, size_t inFadeOutSamples) {
    const size_t n = ioSamples.size();
    const size_t fadeIn = std::min(inFadeInSamples, n);
    const size_t fadeOut = std::min(inFadeOutSamples, n);
    for (size_t i = 0; i < fadeIn; ++i) ioSamples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) ioSamples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

std::vector<float> CloseLoop(const std::vector<float>& inSamples, size_t inCrossfade) {
    if (inSamples.size() <= 2 * inCrossfade || inCrossfade == 0) return inSamples;
    // The loop is samples [F, N+F). Its last F samples blend into [0, F), which is exactly what
    // precedes the loop's first sample, so the wrap is continuous.
    const size_t f = inCrossfade;
    const size_t n = inSamples.size() - f;
    std::vector<float> loop(inSamples.begin() + static_cast<std::ptrdiff_t>(f), inSamples.end());
    for (size_t i = 0; i < f; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(f);
        loop[n - f + i] = inSamples[n + i] * (1.0f - t) + inSamples[i] * t;
    }
    return loop;
}

void LoopEcho(std::vector<float>& ioLoop, size_t inDelaySamples, float inFeedback, float inMix) {
    const size_t n = ioLoop.size();
    if (n == 0 || inDelaySamples == 0 || inDelaySamples >= n) return;
    const float feedback = std::clamp(inFeedback, 0.0f, 0.9f);
    const size_t d = inDelaySamples;
    // Going round the loop several times lets the echo settle to what it would be in steady play.
    // The echo at a moment is the loop and the echo one delay earlier, fed back: only the last
    // delay's worth of echo is needed, not a loop's length of it (a music loop is megabytes).
    // The last round's result for a sample is written once the sample has been read for the last
    // time, a delay later, so the dry loop read is never one with its echo already on it.
    constexpr int kRounds = 4;
    std::vector<float> echo(d, 0.0f);    // the echo of the last d moments, by moment modulo d
    std::vector<float> pending(d, 0.0f); // the last round's results not yet written, likewise
    const size_t total = static_cast<size_t>(kRounds) * n;
    for (size_t t = 0; t < total; ++t) {
        const size_t i = t % n;
        const size_t slot = t % d;
        // echo[slot] holds the echo of moment t - d (nothing before the start).
        const float earlier = t >= d ? echo[slot] : 0.0f;
        const float wet = (ioLoop[(i + n - d) % n] + earlier) * feedback;
        echo[slot] = wet;
        if (t < total - n) continue;
        // In the last round: sample i - d has been read for the last time (by this moment), so
        // its result goes in now; a sample in the last d of the loop was read for the last time
        // at the round's start and can take its result at once.
        if (i >= n - d) {
            ioLoop[i] += wet * inMix;
        } else {
            if (i >= d) ioLoop[i - d] += pending[slot] * inMix;
            pending[slot] = wet;
        }
    }
    // The results still held: the samples read last by the round's final moments.
    for (size_t i = n - d >= d ? n - 2 * d : 0; i < n - d; ++i)
        ioLoop[i] += pending[(static_cast<size_t>(kRounds - 1) * n + i) % d] * inMix;
}

} // namespace lj
