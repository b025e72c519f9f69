#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lj {

// A sound in memory: mono PCM samples in [-1, 1] at a sample rate. Immutable once made, so one
// clip can be shared by many sources and played by several voices at once. Backends convert it to
// their device's format themselves and keep that copy; the clip need not outlive a play.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // inName identifies the clip in logs and in what the silent backend records.
    AudioClip(std::string inName, std::vector<float> inSamples, int inSampleRate = kDefaultSampleRate);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    const std::vector<float>& Samples() const { return m_samples; }
    int SampleRate() const { return m_sampleRate; }
    // Seconds of sound (samples / rate).
    double DurationSeconds() const;
    // Unique for the process, never reused: backends key their converted copies by it.
    uint64_t Serial() const { return m_serial; }

    // Largest absolute sample value, and the root mean square over the whole clip.
    float Peak() const;
    float Rms() const;

    // A request to play this clip as an effect sooner than this after its last start is dropped,
    // so a sound asked for every physics step (footsteps) keeps its own rhythm. 0: never dropped.
    float MinRepeatSeconds() const { return m_minRepeatSeconds; }
    void SetMinRepeatSeconds(float inSeconds) { m_minRepeatSeconds = inSeconds > 0.0f ? inSeconds : 0.0f; }

private:
    std::string m_name;
    std::vector<float> m_samples;
    int m_sampleRate;
    uint64_t m_serial;
    float m_minRepeatSeconds = 0.0f;
};

} // namespace lj
