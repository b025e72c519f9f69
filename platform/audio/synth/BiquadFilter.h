#pragma once

namespace lj {

// A two-pole filter (low-pass, high-pass or band-pass) that takes the edge off noise and bright
// waves. The cutoff may be changed between samples for sweeps.
class BiquadFilter {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    BiquadFilter(Kind inKind, float inSampleRate, float inCutoffHz, float inQ = 0.707f);

    // Cutoff in Hz, kept below the Nyquist frequency; inQ > 0 (0.707: no resonance).
    void SetCutoff(float inCutoffHz, float inQ = 0.707f);
    float Process(float inSample);

private:
    Kind m_kind;
    float m_sampleRate;
    float m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

} // namespace lj
