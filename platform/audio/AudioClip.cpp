#include "AudioClip.h"

#include "core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace lj {

namespace {
std::atomic<uint64_t> s_nextSerial{1};

// The constructors pass m_name from their initialiser lists, which works because m_name is
// declared before m_sampleRate and so is already built.
int UsableRate(const std::string& inName, int inSampleRate) {
    if (inSampleRate > 0) return inSampleRate;
    Log::Warning("audio clip \"{}\": sample rate {} is not usable, taking {}", inName, inSampleRate,
                 AudioClip::kDefaultSampleRate);
    return AudioClip::kDefaultSampleRate;
}
} // namespace

AudioClip::AudioClip(std::string inName, std::vector<float> inSamples, int inSampleRate)
    : m_name(std::move(inName)), m_made(std::move(inSamples)), m_sampleRate(UsableRate(m_name, inSampleRate)),
      m_serial(s_nextSerial.fetch_add(1)) {
    Settle();
}

AudioClip::AudioClip(std::string inName, std::future<std::vector<float>> inPending, int inSampleRate)
    : m_name(std::move(inName)), m_pending(std::move(inPending)), m_sampleRate(UsableRate(m_name, inSampleRate)),
      m_serial(s_nextSerial.fetch_add(1)) {}

void AudioClip::Settle() const {
    std::call_once(m_settled, [this] {
        if (m_pending.valid()) {
            try {
                m_made = m_pending.get();
            } catch (const std::exception& inError) {
                Log::Warning("audio clip \"{}\" could not be made ({}); it stays silent", m_name, inError.what());
                m_made.clear();
            }
        }
        // A NaN or an overshoot would reach the speaker as a crack: keep every sample in range.
        int repaired = 0;
        m_pcm.resize(m_made.size());
        for (size_t i = 0; i < m_made.size(); ++i) {
            float sample = m_made[i];
            if (!(std::isfinite(sample) && sample >= -1.0f && sample <= 1.0f)) {
                sample = std::isfinite(sample) ? std::fmax(-1.0f, std::fmin(1.0f, sample)) : 0.0f;
                ++repaired;
            }
            m_pcm[i] = static_cast<int16_t>(std::lround(sample * kFullScale));
        }
        // The floats go now: the clip keeps only its 16-bit copy.
        std::vector<float>().swap(m_made);
        if (repaired > 0) Log::Warning("audio clip \"{}\": {} samples out of range were clamped", m_name, repaired);
        m_isMade.store(true, std::memory_order_release);
    });
}

const std::vector<int16_t>& AudioClip::Pcm() const {
    Settle();
    return m_pcm;
}

std::vector<float> AudioClip::Samples() const {
    const std::vector<int16_t>& pcm = Pcm();
    std::vector<float> samples(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) samples[i] = static_cast<float>(pcm[i]) / kFullScale;
    return samples;
}

void AudioClip::SetVariation(float inPitchSpread, float inGainSpreadDb) {
    // A quarter either way is already another sound; beyond that is a mistake in a recipe.
    m_pitchSpread = std::isfinite(inPitchSpread) ? std::clamp(inPitchSpread, 0.0f, 0.25f) : 0.0f;
    m_gainSpreadDb = std::isfinite(inGainSpreadDb) ? std::clamp(inGainSpreadDb, 0.0f, 6.0f) : 0.0f;
}

double AudioClip::DurationSeconds() const { return static_cast<double>(Pcm().size()) / m_sampleRate; }

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t sample : Pcm()) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return static_cast<float>(peak) / kFullScale;
}

float AudioClip::Rms() const {
    const std::vector<int16_t>& pcm = Pcm();
    if (pcm.empty()) return 0.0f;
    double sum = 0.0;
    for (int16_t sample : pcm) sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.size())) / kFullScale);
}

} // namespace lj
