#include "VoiceMixer.h"

#include "audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace lj {

namespace {

// Ducking: the effects that duck are followed by a peak envelope; above the threshold every dB
// of it takes kDuckRatio dB off the music, up to kMaxDuckDb. Fast down, slow back up, so the
// music makes room at the hit and returns with the tail.
constexpr float kDuckThresholdDb = -30.0f;
// An envelope at -10 dB is 20 dB over the threshold and takes 4 dB off the music; the 6 dB limit
// is reached at 0 dB.
constexpr float kDuckRatio = 0.2f;
constexpr float kMaxDuckDb = 6.0f;
constexpr float kEnvelopeReleaseSeconds = 0.15f;
constexpr float kDuckAttackSeconds = 0.01f;
constexpr float kDuckReleaseSeconds = 0.35f;

// The share of the remaining distance to cover per sample, so that after inSeconds about 37% (1/e)
// of it is left.
float Coefficient(float inSeconds, int inRate) {
    return 1.0f - std::exp(-1.0f / (inSeconds * static_cast<float>(inRate)));
}

float MoveToward(float inFrom, float inTo, float inStep) {
    if (inFrom < inTo) return std::min(inTo, inFrom + inStep);
    return std::max(inTo, inFrom - inStep);
}

} // namespace

VoiceMixer::VoiceMixer(int inSampleRate)
    : m_rate(inSampleRate > 0 ? inSampleRate : 44100),
      m_volumeStep(1.0f / (kVolumeRampSeconds * static_cast<float>(m_rate))),
      m_edgeStep(1.0f / (kEdgeRampSeconds * static_cast<float>(m_rate))),
      m_pauseStep(1.0f / (kPauseRampSeconds * static_cast<float>(m_rate))),
      m_envelopeRelease(std::exp(-1.0f / (kEnvelopeReleaseSeconds * static_cast<float>(m_rate)))),
      m_duckAttack(Coefficient(kDuckAttackSeconds, m_rate)), m_duckRelease(Coefficient(kDuckReleaseSeconds, m_rate)),
      m_limiter(m_rate, kCeiling) {}

int VoiceMixer::Play(std::shared_ptr<const AudioClip> inClip, const Start& inStart) {
    if (inClip == nullptr || inClip->Pcm().empty()) return -1;
    for (int slot = 0; slot < kVoices; ++slot) {
        Voice& voice = m_voices[static_cast<size_t>(slot)];
        if (voice.state != State::Free) continue;
        const float volume = std::isfinite(inStart.volume) ? std::max(0.0f, inStart.volume) : 0.0f;
        const float pitch = std::isfinite(inStart.pitch) ? std::clamp(inStart.pitch, 0.25f, 4.0f) : 1.0f;
        voice.samples = inClip->Pcm().data();
        voice.length = inClip->Pcm().size();
        voice.step = static_cast<double>(pitch) * inClip->SampleRate() / m_rate;
        voice.clip = std::move(inClip);
        voice.position = 0.0;
        voice.target = volume;
        // A one-shot's recipe fades its own start in; a loop's start is the middle of its sound.
        voice.gain = inStart.loop ? 0.0f : volume;
        voice.loop = inStart.loop;
        voice.music = inStart.music;
        voice.ducks = inStart.ducks;
        voice.state = State::Playing;
        return slot;
    }
    return -1;
}

void VoiceMixer::SetVolume(int inSlot, float inVolume) {
    if (inSlot < 0 || inSlot >= kVoices) return;
    Voice& voice = m_voices[static_cast<size_t>(inSlot)];
    // A stopping voice ignores new volumes; otherwise its gain might never reach 0 and it would
    // not end.
    if (voice.state == State::Playing) voice.target = std::isfinite(inVolume) ? std::max(0.0f, inVolume) : 0.0f;
}

void VoiceMixer::Stop(int inSlot) {
    if (inSlot < 0 || inSlot >= kVoices) return;
    Voice& voice = m_voices[static_cast<size_t>(inSlot)];
    if (voice.state != State::Playing) return;
    // IsPlaying turns false at once, but the voice is still rendered down to silence, so its slot
    // cannot be reused yet.
    voice.state = State::Stopping;
    voice.target = 0.0f;
}

void VoiceMixer::StopAll() {
    for (int slot = 0; slot < kVoices; ++slot) Stop(slot);
}

bool VoiceMixer::IsPlaying(int inSlot) const {
    return inSlot >= 0 && inSlot < kVoices && m_voices[static_cast<size_t>(inSlot)].state == State::Playing;
}

void VoiceMixer::SetPaused(bool inPaused) { m_paused = inPaused; }

void VoiceMixer::Collect() {
    for (Voice& voice : m_voices) {
        if (voice.state != State::Ended) continue;
        voice.clip.reset();
        voice.samples = nullptr;
        voice.state = State::Free;
    }
}

float VoiceMixer::DuckDb() const { return -20.0f * std::log10(std::max(1e-6f, m_duckGain)); }

float VoiceMixer::LimiterDb() const { return -20.0f * std::log10(std::max(1e-6f, m_limiter.Gain())); }

void VoiceMixer::Render(float* outSamples, int inFrames) {
    // The buses in RenderBlock are fixed arrays of kBlock samples, so longer requests are cut up.
    for (int done = 0; done < inFrames; done += kBlock)
        RenderBlock(outSamples + done, std::min(kBlock, inFrames - done));
}

void VoiceMixer::RenderBlock(float* outSamples, int inFrames) {
    float effects[kBlock] = {};
    float music[kBlock] = {};
    float duckBus[kBlock] = {};
    // Paused and faded out: nothing moves, so every voice goes on from the same place.
    const bool held = m_paused && m_master <= 0.0f;
    if (!held) {
        for (Voice& voice : m_voices)
            if (voice.state == State::Playing || voice.state == State::Stopping)
                RenderVoice(voice, voice.music ? music : effects, duckBus, inFrames);
    }
    const float masterTarget = m_paused ? 0.0f : 1.0f;
    // This runs even while held: the zeros push the last samples out of the limiter's delay line,
    // and the duck envelope dies away as it would in silence.
    for (int i = 0; i < inFrames; ++i) {
        m_duckEnvelope = std::max(std::fabs(duckBus[i]), m_duckEnvelope * m_envelopeRelease);
        const float envelopeDb = 20.0f * std::log10(std::max(1e-6f, m_duckEnvelope));
        const float duckDb = std::clamp((envelopeDb - kDuckThresholdDb) * kDuckRatio, 0.0f, kMaxDuckDb);
        const float duckTarget = std::pow(10.0f, -duckDb / 20.0f);
        m_duckGain += (duckTarget - m_duckGain) * (duckTarget < m_duckGain ? m_duckAttack : m_duckRelease);
        if (!held) m_master = MoveToward(m_master, masterTarget, m_pauseStep);
        const float mix = (effects[i] + music[i] * m_duckGain) * m_master;
        outSamples[i] = m_limiter.Process(mix);
    }
}

void VoiceMixer::RenderVoice(Voice& ioVoice, float* ioBus, float* ioDuckBus, int inFrames) {
    const int16_t* samples = ioVoice.samples;
    constexpr float kToFloat = 1.0f / AudioClip::kFullScale;
    const size_t length = ioVoice.length;
    const float step = ioVoice.state == State::Stopping ? m_edgeStep : m_volumeStep;
    for (int i = 0; i < inFrames; ++i) {
        const auto index = static_cast<size_t>(ioVoice.position);
        const auto fraction = static_cast<float>(ioVoice.position - static_cast<double>(index));
        const float current = static_cast<float>(samples[index]) * kToFloat;
        const size_t nextIndex = index + 1 < length ? index + 1 : (ioVoice.loop ? 0 : index);
        const float next =
            index + 1 < length || ioVoice.loop ? static_cast<float>(samples[nextIndex]) * kToFloat : 0.0f;
        ioVoice.gain = MoveToward(ioVoice.gain, ioVoice.target, step);
        const float y = (current + (next - current) * fraction) * ioVoice.gain;
        ioBus[i] += y;
        if (ioVoice.ducks) ioDuckBus[i] += y;
        if (ioVoice.state == State::Stopping && ioVoice.gain <= 0.0f) {
            ioVoice.state = State::Ended;
            return;
        }
        ioVoice.position += ioVoice.step;
        if (ioVoice.position >= static_cast<double>(length)) {
            if (!ioVoice.loop) {
                ioVoice.state = State::Ended;
                return;
            }
            ioVoice.position -= static_cast<double>(length);
        }
    }
}

} // namespace lj
