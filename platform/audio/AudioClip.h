#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lj {

// A sound in memory: mono PCM samples in [-1, 1] at a sample rate, kept as 16-bit integers (half
// the memory of floats, and far finer than a speaker or an ear tells: a music loop is half a
// million samples). Immutable once made, so one clip can be shared by many sources and played by
// several voices at once. These samples are the only copy: the device plays them in place,
// holding the clip (through shared_from_this) for as long as it plays, so a clip a device plays
// must be owned by a shared_ptr.
//
// A clip can also be made before its samples exist (the sound library synthesises them on a
// thread of its own): its name and settings are there at once, and the first call that needs the
// samples waits until they are. The const calls are safe from any thread.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int kDefaultSampleRate = 44100;
    // Full scale of a stored sample: [-1, 1] is stored as [-kFullScale, kFullScale].
    static constexpr float kFullScale = 32767.0f;

    // inName identifies the clip in logs and in what the silent backend records.
    AudioClip(std::string inName, std::vector<float> inSamples, int inSampleRate = kDefaultSampleRate);
    // A clip whose samples are still being made: they are taken from inPending when first needed.
    AudioClip(std::string inName, std::future<std::vector<float>> inPending, int inSampleRate = kDefaultSampleRate);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    // The stored samples (kFullScale is 1); waits for samples still being made. A caller that
    // only needs them made calls this: it copies nothing.
    const std::vector<int16_t>& Pcm() const;
    // The samples as floats in [-1, 1], a copy made for each call (for a look at the sound; the
    // mixer reads Pcm).
    std::vector<float> Samples() const;
    int SampleRate() const { return m_sampleRate; }
    // True once the samples are made and stored (Pcm will not wait); never waits itself.
    bool IsMade() const { return m_isMade.load(std::memory_order_acquire); }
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

    // Each play as an effect varies a little, so a repeat never sounds mechanical: the pitch by
    // up to this fraction either way (0.04: 4 %), the volume by up to this many dB either way.
    float PitchSpread() const { return m_pitchSpread; }
    float GainSpreadDb() const { return m_gainSpreadDb; }
    void SetVariation(float inPitchSpread, float inGainSpreadDb);

    // Whether the music makes room (is ducked) while this clip sounds: for the big moments.
    bool DucksMusic() const { return m_ducksMusic; }
    void SetDucksMusic(bool inDucks) { m_ducksMusic = inDucks; }

    // Bytes of sound the clip holds (waits for samples still being made).
    size_t Bytes() const { return Pcm().size() * sizeof(int16_t); }

private:
    // Takes the pending samples (once), keeps every sample in range and stores them as 16 bits.
    void Settle() const;

    std::string m_name;
    // The samples as made, until Settle stores them in m_pcm.
    mutable std::vector<float> m_made;
    // Filled once, by Settle; never changed after.
    mutable std::vector<int16_t> m_pcm;
    mutable std::future<std::vector<float>> m_pending;
    mutable std::once_flag m_settled;
    mutable std::atomic<bool> m_isMade{false};
    int m_sampleRate;
    uint64_t m_serial;
    float m_minRepeatSeconds = 0.0f;
    float m_pitchSpread = 0.0f;
    float m_gainSpreadDb = 0.0f;
    bool m_ducksMusic = false;
};

} // namespace lj
