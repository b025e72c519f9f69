#include "PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace lj {

PeakLimiter::PeakLimiter(int inSampleRate, float inCeiling, float inLookAheadSeconds, float inReleaseSeconds)
    : m_ceiling(std::clamp(inCeiling, 0.01f, 1.0f)),
      m_delay(std::max(1, static_cast<int>(inLookAheadSeconds * static_cast<float>(inSampleRate)))),
      m_release(1.0f - std::exp(-1.0f / (std::max(0.001f, inReleaseSeconds) * static_cast<float>(inSampleRate)))),
      m_line(static_cast<size_t>(m_delay), 0.0f), m_floors(static_cast<size_t>(m_delay), 1.0f),
      m_floorSum(static_cast<double>(m_delay)), m_minIndex(static_cast<size_t>(m_delay) + 2),
      m_minGain(static_cast<size_t>(m_delay) + 2) {}

float PeakLimiter::Process(float inSample) {
    const float level = std::fabs(inSample);
    const float wanted = level > m_ceiling ? m_ceiling / level : 1.0f;

    // The lowest wanted gain over the sample leaving the line and every sample still in it: once
    // a peak enters, the floor is under it until the peak has left.
    const int capacity = static_cast<int>(m_minGain.size());
    while (m_minCount > 0 && m_minGain[(m_minHead + m_minCount - 1) % capacity] >= wanted) --m_minCount;
    const int tail = (m_minHead + m_minCount) % capacity;
    m_minIndex[tail] = m_at;
    m_minGain[tail] = wanted;
    ++m_minCount;
    while (m_minIndex[m_minHead] < m_at - m_delay) {
        m_minHead = (m_minHead + 1) % capacity;
        --m_minCount;
    }
    const float floor = m_minGain[m_minHead];

    // Down at once, up slowly; then averaged over the look-ahead, so the gain slides into a peak
    // instead of stepping, and is at the floor by the time the peak comes out.
    m_held = floor < m_held ? floor : m_held + (floor - m_held) * m_release;
    const size_t slot = static_cast<size_t>(m_at % m_delay);
    m_floorSum += static_cast<double>(m_held) - m_floors[slot];
    m_floors[slot] = m_held;
    m_gain = std::min(1.0f, static_cast<float>(m_floorSum / m_delay));

    const float out = m_line[slot] * m_gain;
    m_line[slot] = inSample;
    ++m_at;
    // Keep the running index small; only differences matter, and the rings keep their places.
    if (m_at >= (1 << 30)) {
        const int shift = m_at - m_at % m_delay;
        for (int i = 0; i < m_minCount; ++i) m_minIndex[(m_minHead + i) % capacity] -= shift;
        m_at -= shift;
    }
    return out;
}

} // namespace lj
