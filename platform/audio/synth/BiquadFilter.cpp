/*
 * Filters a signal one sample at a time with a second-order recursion. The constructor and later
 * cutoff changes both go through SetCutoff, which rewrites only the coefficients; the last two
 * inputs and outputs stay, so a sweep carries on from the running signal.
 */
#include "BiquadFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lj {

BiquadFilter::BiquadFilter(Kind inKind, float inSampleRate, float inCutoffHz, float inQ)
    : m_kind(inKind), m_sampleRate(inSampleRate) {
    SetCutoff(inCutoffHz, inQ);
}

void BiquadFilter::SetCutoff(float inCutoffHz, float inQ) {
    // The usual cookbook coefficients, normalised by a0.
    const float cutoff = std::clamp(inCutoffHz, 10.0f, 0.45f * m_sampleRate);
    // Q is a divisor in alpha below, so the floor keeps zero or a negative value out of it.
    const float q = std::max(0.05f, inQ);
    const float w0 = 2.0f * std::numbers::pi_v<float> * cutoff / m_sampleRate;
    const float cosW = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    float b0 = 0, b1 = 0, b2 = 0;
    switch (m_kind) {
    case Kind::LowPass:
        b0 = (1.0f - cosW) * 0.5f;
        b1 = 1.0f - cosW;
        b2 = b0;
        break;
    case Kind::HighPass:
        b0 = (1.0f + cosW) * 0.5f;
        b1 = -(1.0f + cosW);
        b2 = b0;
        break;
    case Kind::BandPass:
        b0 = alpha;
        b1 = 0.0f;
        b2 = -alpha;
        break;
    }
    m_b0 = b0 / a0;
    m_b1 = b1 / a0;
    m_b2 = b2 / a0;
    m_a1 = -2.0f * cosW / a0;
    m_a2 = (1.0f - alpha) / a0;
}

float BiquadFilter::Process(float inSample) {
    const float y = m_b0 * inSample + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older slots are filled first; the other way round, both would hold the newest sample.
    m_x2 = m_x1;
    m_x1 = inSample;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

} // namespace lj
