#pragma once

#include "AudioBackend.h"

#include "core/SceneSystem.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace lj {

class AudioClip;
class AudioSource;
class Scene;

// A sound started by the service: slot and generation, so a handle of a finished sound reads as
// "not playing" and can never stop a later one. 0 is "none".
using SoundHandle = uint32_t;
inline constexpr SoundHandle kNoSound = 0;

// The game's sound manager: looping music with fades (one track at a time), one-shot effects that
// overlap, and the global music and effects volumes. It works on any AudioBackend; attach it to
// the scene so fades follow game time. Main thread only; no allocation after construction.
//
// Limits, so a burst of requests never turns into noise: at most kMaxCopiesPerClip copies of one
// effect sound together (a new one ends the oldest), a clip's MinRepeatSeconds drops requests that
// come too soon, and when all kMaxVoices are busy the oldest one-shot makes room.
class SoundService final : public SceneSystem {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kMaxCopiesPerClip = 4;
    // Stopping a looping source fades it this fast, so it ends without a click.
    static constexpr float kStopFadeSeconds = 0.03f;
    // Music fades in and out along equal-power curves (a cross-fade keeps its loudness).

    // Opens inBackend if it is not open yet. The backend must outlive the service.
    explicit SoundService(AudioBackend& ioBackend);
    ~SoundService() override;
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    // Registers the service with the scene (as its SoundService and as a frame system) and takes
    // game time from it from now on. Without a scene, call Advance yourself.
    void AttachTo(Scene& ioScene);

    // --- music ---
    // Plays inSource's clip as looping music from its start, fading in over inFadeSeconds to the
    // source's volume times inVolumeScale times the music volume. With inStopOthers every other
    // music track fades out over the same time and then stops. Asking for a track that is already
    // playing starts it again from its beginning. The source's IsPlaying() follows this music.
    SoundHandle PlayMusic(AudioSource& ioSource, float inVolumeScale = 1.0f, float inFadeSeconds = 1.0f,
                          bool inStopOthers = true);
    // Fades out every music track.
    void StopMusic(float inFadeSeconds);

    // --- effects ---
    // Plays inClip once at inSource's volume times inVolumeScale times the effects volume,
    // overlapping whatever else plays, its pitch and volume varied within the clip's spreads.
    // Returns kNoSound when the request was dropped (see limits).
    SoundHandle PlayOneShot(const AudioSource& inSource, const AudioClip& inClip, float inVolumeScale = 1.0f);
    SoundHandle PlayOneShot(const AudioClip& inClip, float inVolume = 1.0f);

    // --- single sounds (AudioSource::Play) ---
    SoundHandle PlaySound(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume);
    // True while the sound plays and has not been asked to stop (a fading-out sound counts as stopped).
    bool IsPlaying(SoundHandle inSound) const;
    // Fades the sound out over inFadeSeconds (0: at once). Unknown or finished handles are ignored.
    void Stop(SoundHandle inSound, float inFadeSeconds = 0.0f);

    // --- volumes, 0..1; out-of-range values are clamped with a log line ---
    void SetMusicVolume(float inVolume);
    void SetEffectsVolume(float inVolume);
    float MusicVolume() const { return m_groupVolume[0]; }
    float EffectsVolume() const { return m_groupVolume[1]; }

    // Readies a clip for the device now rather than at its first play (call at start-up).
    void Prepare(const AudioClip& inClip);

    // Moves fades on and forgets finished sounds, at game time inNow (seconds).
    void Advance(double inNow);
    // As a scene system: advances with the frame's time, after the frame's logic has asked for sounds.
    void AdvanceTweens(Scene& ioScene, float inDeltaTime) override;

    int PlayingVoiceCount() const;
    AudioBackend& Backend() { return m_backend; }

private:
    struct Voice {
        BackendVoice backend = kNoBackendVoice;
        uint32_t generation = 0;
        uint64_t clipSerial = 0;
        AudioGroup group = AudioGroup::Effects;
        bool loop = false;
        bool stopping = false;
        double startedAt = 0.0;
        float baseVolume = 1.0f; // source volume times scale, before fades and the group volume
        float fadeFrom = 1.0f, fadeTo = 1.0f;
        double fadeStart = 0.0;
        float fadeSeconds = 0.0f;
        float applied = -1.0f; // the volume last handed to the backend
    };
    struct RecentStart {
        uint64_t clipSerial = 0;
        double at = 0.0;
    };

    double Now() const;
    void Sync();
    SoundHandle Start(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inBaseVolume, float inFadeIn,
                      float inPitch = 1.0f);
    // A draw in [-1, 1] for the variation of a play.
    float NextVariation();
    Voice* Find(SoundHandle inSound);
    const Voice* Find(SoundHandle inSound) const;
    SoundHandle HandleOf(size_t inSlot) const;
    float FadeLevel(const Voice& inVoice, double inNow) const;
    void Apply(Voice& ioVoice, double inNow);
    void BeginFadeOut(Voice& ioVoice, float inSeconds, double inNow);
    void Release(Voice& ioVoice);
    bool TooSoon(const AudioClip& inClip, double inNow) const;
    void NoteStart(const AudioClip& inClip, double inNow);
    void SetGroupVolume(AudioGroup inGroup, float inVolume, const char* inWhat);

    AudioBackend& m_backend;
    const Scene* m_scene = nullptr;
    double m_manualNow = 0.0;
    std::array<Voice, kMaxVoices> m_voices{};
    std::array<RecentStart, kMaxVoices> m_recent{};
    size_t m_nextRecent = 0;
    std::array<float, 2> m_groupVolume{1.0f, 1.0f};
    bool m_warnedFull = false;
    uint32_t m_variation = 0x9e3779b9u;
};

} // namespace lj
