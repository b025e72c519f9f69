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
    // Going round the loop several times lets the echo settle to what it would be in steady play.
    std::vector<float> wet(n, 0.0f);
    for (int pass = 0; pass < 4; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            const size_t from = (i + n - inDelaySamples) % n;
            wet[i] = (ioLoop[from] + wet[from]) * feedback;
        }
    }
    for (size_t i = 0; i < n; ++i) ioLoop[i] += wet[i] * inMix;
}

} // namespace lj
