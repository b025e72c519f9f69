/*
 * Makes one sample per call from a running phase, then advances it; PolyBlep corrects saw and
 * square samples within one phase step of a jump.
 */
#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace lj {

namespace {

// Smooths the jump of a saw or square where the phase wraps (t: phase, dt: phase step).
float PolyBlep(float inT, float inDt) {
    if (inT < inDt) {
        const float x = inT / inDt;
        return x + x - x * x - 1.0f;
    }
    if (inT > 1.0f - inDt) {
        const float x = (inT - 1.0f) / inDt;
        return x * x + x + x + 1.0f;
    }
    return 0.0f;
}

} // namespace

float Oscillator::Next(float inFrequencyHz) {
    // Capped at half a cycle, so the single subtraction at the end is enough to wrap the phase.
    const float dt = std::fmin(0.5f, std::fabs(inFrequencyHz) / m_sampleRate);
    float value = 0.0f;
    switch (m_waveform) {
    case Waveform::Sine:
        value = std::sin(2.0f * std::numbers::pi_v<float> * m_phase);
        break;
    case Waveform::Triangle:
        value = 1.0f - 4.0f * std::fabs(m_phase - 0.5f);
        break;
    case Waveform::Saw:
        value = 2.0f * m_phase - 1.0f;
        // At phase 0 the raw saw and the correction are both -1, so the output is 0, midway
        // through the jump.
        if (dt > 0.0f) value -= PolyBlep(m_phase, dt);
        break;
    case Waveform::Square:
        value = m_phase < 0.5f ? 1.0f : -1.0f;
        if (dt > 0.0f) {
            value += PolyBlep(m_phase, dt);
            // The falling jump sits at phase 0.5; the shift moves it to the wrap PolyBlep expects.
            value -= PolyBlep(std::fmod(m_phase + 0.5f, 1.0f), dt);
        }
        break;
    }
    m_phase += dt;
    if (m_phase >= 1.0f) m_phase -= 1.0f;
    return value;
}

} // namespace lj
