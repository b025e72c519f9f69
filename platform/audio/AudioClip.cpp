#include "AudioClip.h"

#include "core/Log.h"

#include <atomic>
#include <cmath>

namespace lj {

namespace {
std::atomic<uint64_t> s_nextSerial{1};
} // namespace

AudioClip::AudioClip(std::string inName, std::vector<float> inSamples, int inSampleRate)
    : m_name(std::move(inName)), m_samples(std::move(inSamples)), m_sampleRate(inSampleRate),
      m_serial(s_nextSerial.fetch_add(1)) {
    if (m_sampleRate <= 0) {
        Log::Warning("audio clip \"{}\": sample rate {} is not usable, taking {}", m_name, m_sampleRate,
                     kDefaultSampleRate);
        m_sampleRate = kDefaultSampleRate;
    }
    // A NaN or an overshoot would reach the speaker as a crack: keep every sample in range.
    int repaired = 0;
    for (float& sample : m_samples) {
        if (std::isfinite(sample) && sample >= -1.0f && sample <= 1.0f) continue;
        sample = std::isfinite(sample) ? std::fmax(-1.0f, std::fmin(1.0f, sample)) : 0.0f;
        ++repaired;
    }
    if (repaired > 0) Log::Warning("audio clip \"{}\": {} samples out of range were clamped", m_name, repaired);
}

double AudioClip::DurationSeconds() const { return static_cast<double>(m_samples.size()) / m_sampleRate; }

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float sample : m_samples) peak = std::fmax(peak, std::fabs(sample));
    return peak;
}

float AudioClip::Rms() const {
    if (m_samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float sample : m_samples) sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(m_samples.size())));
}

} // namespace lj
