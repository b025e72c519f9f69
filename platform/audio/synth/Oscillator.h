#pragma once

namespace lj {

enum class Waveform { Sine, Triangle, Saw, Square };

// One periodic voice. Saw and square are band-limited (PolyBLEP), so high notes stay soft
// instead of aliasing into a buzz.
class Oscillator {
public:
    explicit Oscillator(Waveform inWaveform, float inSampleRate, float inStartPhase = 0.0f)
        : m_waveform(inWaveform), m_sampleRate(inSampleRate), m_phase(inStartPhase) {}

    // The next sample in [-1, 1] at inFrequencyHz; the frequency may change every sample (sweeps).
    float Next(float inFrequencyHz);

private:
    Waveform m_waveform;
    float m_sampleRate;
    float m_phase; // in cycles, [0, 1)
};

} // namespace lj
