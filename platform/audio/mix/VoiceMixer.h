#pragma once

#include "PeakLimiter.h"

#include <array>
#include <cstdint>
#include <memory>

namespace lj {

class AudioClip;

// The game's mix, sample by sample: every playing clip, its own volume (ramped, so no change of
// volume is ever a step), its pitch, the music ducked under the effects that ask for it, a
// master gain for pausing, and a limiter so that no pile-up of sounds reaches full scale.
// Mono, at the clips' own rate, in floats.
//
// Not thread-safe: the device's audio thread calls Render while the main thread starts and
// stops voices, so the caller holds one lock around every call. Render never allocates, never
// frees: clips of voices that ended are let go by Collect, on the caller's thread.
class VoiceMixer {
public:
    // More than the sound service's own voice limit, so a voice fading out after a stop never
    // keeps a new one from starting.
    static constexpr int kVoices = 48;
    // The limiter's ceiling: 1.5 dB under full scale, which keeps the peaks between samples
    // under -1 dB too.
    static constexpr float kCeiling = 0.841f;
    // A volume change never goes faster than full scale in this time.
    static constexpr float kVolumeRampSeconds = 0.025f;
    // A stopped voice fades out in this time. A loop starts from silence and rises at the
    // volume ramp's pace (a loop's first sample is the middle of its sound).
    static constexpr float kEdgeRampSeconds = 0.015f;
    // Pausing and resuming fade the whole mix over this time.
    static constexpr float kPauseRampSeconds = 0.03f;

    struct Start {
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f; // playback speed: 1.02 plays 2 % faster and higher
        bool music = false; // ducked under the effects that duck
        bool ducks = false; // turns the music down while it sounds
    };

    explicit VoiceMixer(int inSampleRate);

    // Starts inClip from its beginning. The voice's slot, or -1 when every slot is busy or the
    // clip has no samples. Waits for the clip's samples if they are still being made.
    int Play(std::shared_ptr<const AudioClip> inClip, const Start& inStart);
    void SetVolume(int inSlot, float inVolume);
    // Fades the voice out over kEdgeRampSeconds, then frees it.
    void Stop(int inSlot);
    // Every voice fades out and ends.
    void StopAll();
    // True from Play until a one-shot has played to its end or the voice was stopped.
    bool IsPlaying(int inSlot) const;
    // Paused, the mix fades out and then holds still: every voice keeps its place.
    void SetPaused(bool inPaused);
    // Lets go of the clips of voices that have ended.
    void Collect();

    // Writes inFrames samples of the mix.
    void Render(float* outSamples, int inFrames);

    // How far the music is ducked now, and how far the limiter turns the mix down (dB, >= 0).
    float DuckDb() const;
    float LimiterDb() const;
    int SampleRate() const { return m_rate; }

private:
    enum class State : uint8_t { Free, Playing, Stopping, Ended };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        const int16_t* samples = nullptr;
        size_t length = 0;
        double position = 0.0;
        double step = 1.0;
        float gain = 0.0f;
        float target = 0.0f;
        bool loop = false;
        bool music = false;
        bool ducks = false;
        State state = State::Free;
    };
    static constexpr int kBlock = 256;

    void RenderBlock(float* outSamples, int inFrames);
    // Adds the voice's next inFrames samples to ioBus (and to ioDuckBus when it ducks).
    void RenderVoice(Voice& ioVoice, float* ioBus, float* ioDuckBus, int inFrames);

    int m_rate;
    std::array<Voice, kVoices> m_voices{};
    float m_volumeStep;
    float m_edgeStep;
    float m_pauseStep;
    bool m_paused = false;
    float m_master = 1.0f;
    float m_duckEnvelope = 0.0f;
    float m_duckGain = 1.0f;
    float m_envelopeRelease;
    float m_duckAttack, m_duckRelease;
    PeakLimiter m_limiter;
};

} // namespace lj
