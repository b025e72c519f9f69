#pragma once

#include <vector>

namespace lj {

// The last stage of the mix: a look-ahead limiter that keeps every sample at or under a ceiling,
// however many sounds pile up, by turning the whole mix down just before a peak and back up
// slowly after it. It delays the signal by its look-ahead. Made once; Process never allocates.
class PeakLimiter {
public:
    // inCeiling: the largest absolute sample let through (linear, 0..1).
    PeakLimiter(int inSampleRate, float inCeiling, float inLookAheadSeconds = 0.0015f, float inReleaseSeconds = 0.12f);

    float Process(float inSample);
    // The gain now applied (1: untouched).
    float Gain() const { return m_gain; }
    int LatencySamples() const { return m_delay; }

private:
    float m_ceiling;
    int m_delay;
    float m_release;
    // The input, delayed by m_delay.
    std::vector<float> m_line;
    // The smoothed gain floor of the last m_delay samples, averaged into the applied gain.
    std::vector<float> m_floors;
    double m_floorSum;
    // The wanted gains of the window ahead, as a queue of rising minima (index, gain).
    std::vector<int> m_minIndex;
    std::vector<float> m_minGain;
    int m_minHead = 0, m_minCount = 0;
    int m_at = 0;
    float m_held = 1.0f;
    float m_gain = 1.0f;
};

} // namespace lj
