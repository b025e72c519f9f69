/*
 * Turns requests for music and effects into backend voices and keeps a slot for each, with its
 * fade, its base volume and what the caller's handle is checked against. A request passes the
 * clamps and limits, then Start, which picks a slot and calls the backend; after that Advance
 * moves the fades and frees ended slots. The volume sent out is base volume times fade level times
 * group volume. The backend is given the current time before it is asked what still plays.
 */
#include "SoundService.h"

#include "AudioClip.h"
#include "AudioSource.h"

#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lj {

namespace {

constexpr uint32_t kGenerationMask = 0xffffffu;
// Requests land on physics steps of 0.02 s; a hair of slack keeps a gap of exactly N steps from
// reading as a little less.
constexpr double kRepeatSlack = 1e-6;

size_t GroupIndex(AudioGroup inGroup) { return inGroup == AudioGroup::Music ? 0 : 1; }

float ClampVolume(float inVolume, const char* inWhat) {
    if (!std::isfinite(inVolume)) {
        Log::Warning("audio: {} {} is not a number; using 0", inWhat, inVolume);
        return 0.0f;
    }
    if (inVolume < 0.0f || inVolume > 1.0f) {
        const float clamped = std::clamp(inVolume, 0.0f, 1.0f);
        Log::Warning("audio: {} {} is outside 0..1; using {}", inWhat, inVolume, clamped);
        return clamped;
    }
    return inVolume;
}

} // namespace

SoundService::SoundService(AudioBackend& ioBackend) : m_backend(ioBackend) {
    if (!m_backend.IsOpen() && !m_backend.Open()) Log::Warning("audio: the sound device did not open; no sound");
}

// The backend outlives the service, so voices left running, loops above all, would play on with
// nobody to stop them.
SoundService::~SoundService() {
    for (Voice& voice : m_voices)
        if (voice.backend != kNoBackendVoice) m_backend.Stop(voice.backend);
}

void SoundService::AttachTo(Scene& ioScene) {
    m_scene = &ioScene;
    ioScene.SetService<SoundService>(this);
    ioScene.AddSystem(*this);
}

// Once a scene is attached its clock wins, and the time passed to Advance no longer counts.
double SoundService::Now() const { return m_scene != nullptr ? m_scene->Time().time : m_manualNow; }

void SoundService::Sync() { m_backend.SetTime(Now()); }

// --- music ---

SoundHandle SoundService::PlayMusic(AudioSource& ioSource, float inVolumeScale, float inFadeSeconds,
                                    bool inStopOthers) {
    if (ioSource.Clip() == nullptr) {
        Log::Warning("audio: music source on \"{}\" has no clip; nothing played", ioSource.Owner().Name());
        return kNoSound;
    }
    Sync();
    const double now = Now();
    // A negative, infinite or NaN fade becomes 0: old tracks stop at once and the new one starts
    // at full level.
    const float fade = std::isfinite(inFadeSeconds) ? std::max(0.0f, inFadeSeconds) : 0.0f;
    // The source's own earlier play gives way too: asking again restarts the track.
    if (Voice* previous = Find(ioSource.m_sound)) BeginFadeOut(*previous, fade, now);
    // The source's own earlier voice is already stopping or released here, so this loop passes
    // over it and its fade is not begun twice.
    if (inStopOthers)
        for (Voice& voice : m_voices)
            if (voice.backend != kNoBackendVoice && voice.group == AudioGroup::Music && !voice.stopping)
                BeginFadeOut(voice, fade, now);
    const float base = ClampVolume(ioSource.Volume() * inVolumeScale, "music source volume");
    ioSource.m_sound = Start(*ioSource.Clip(), AudioGroup::Music, true, base, fade);
    return ioSource.m_sound;
}

void SoundService::StopMusic(float inFadeSeconds) {
    Sync();
    const double now = Now();
    for (Voice& voice : m_voices)
        if (voice.backend != kNoBackendVoice && voice.group == AudioGroup::Music && !voice.stopping)
            BeginFadeOut(voice, inFadeSeconds, now);
}

// --- effects ---

SoundHandle SoundService::PlayOneShot(const AudioSource& inSource, const AudioClip& inClip, float inVolumeScale) {
    return PlayOneShot(inClip, inSource.Volume() * inVolumeScale);
}

SoundHandle SoundService::PlayOneShot(const AudioClip& inClip, float inVolume) {
    Sync();
    const double now = Now();
    if (TooSoon(inClip, now)) return kNoSound;
    // Past the limit, the oldest copy of this effect makes way for the new one.
    int copies = 0;
    Voice* oldest = nullptr;
    for (Voice& voice : m_voices) {
        if (voice.backend == kNoBackendVoice || voice.stopping || voice.clipSerial != inClip.Serial()) continue;
        // A copy that ended since the last Advance still holds its slot. Without asking the
        // backend it would count toward the limit.
        if (!m_backend.IsPlaying(voice.backend)) continue;
        ++copies;
        if (oldest == nullptr || voice.startedAt < oldest->startedAt) oldest = &voice;
    }
    if (copies >= kMaxCopiesPerClip && oldest != nullptr) {
        m_backend.Stop(oldest->backend);
        Release(*oldest);
    }
    // Each play a little different, so a run of steps or coins never sounds like a machine.
    const float pitch = 1.0f + inClip.PitchSpread() * NextVariation();
    // The spread is in decibels: with 2 dB, a draw of 1 gives 10^(2/20), about 1.26, and a draw of
    // -1 about 0.79.
    const float gain = std::pow(10.0f, inClip.GainSpreadDb() * NextVariation() / 20.0f);
    const SoundHandle sound =
        Start(inClip, AudioGroup::Effects, false, ClampVolume(inVolume, "effect volume") * gain, 0.0f, pitch);
    // Only a play that really started opens a new gap, so a failed one does not hold back the next
    // request.
    if (sound != kNoSound) NoteStart(inClip, now);
    return sound;
}

SoundHandle SoundService::PlaySound(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume) {
    Sync();
    return Start(inClip, inGroup, inLoop, ClampVolume(inVolume, "source volume"), 0.0f);
}

bool SoundService::IsPlaying(SoundHandle inSound) const {
    const Voice* voice = Find(inSound);
    if (voice == nullptr || voice->stopping) return false;
    m_backend.SetTime(Now());
    return m_backend.IsPlaying(voice->backend);
}

void SoundService::Stop(SoundHandle inSound, float inFadeSeconds) {
    Voice* voice = Find(inSound);
    // A second Stop leaves the running fade alone, neither lengthening it nor cutting it short.
    if (voice == nullptr || voice->stopping) return;
    Sync();
    BeginFadeOut(*voice, inFadeSeconds, Now());
}

// --- volumes ---

void SoundService::SetMusicVolume(float inVolume) { SetGroupVolume(AudioGroup::Music, inVolume, "music volume"); }

void SoundService::SetEffectsVolume(float inVolume) { SetGroupVolume(AudioGroup::Effects, inVolume, "effects volume"); }

void SoundService::SetGroupVolume(AudioGroup inGroup, float inVolume, const char* inWhat) {
    m_groupVolume[GroupIndex(inGroup)] = ClampVolume(inVolume, inWhat);
    Sync();
    const double now = Now();
    for (Voice& voice : m_voices)
        if (voice.backend != kNoBackendVoice && voice.group == inGroup) Apply(voice, now);
}

void SoundService::Prepare(const AudioClip& inClip) { m_backend.Prepare(inClip); }

// --- the frame ---

void SoundService::Advance(double inNow) {
    m_manualNow = inNow;
    Sync();
    const double now = Now();
    for (Voice& voice : m_voices) {
        if (voice.backend == kNoBackendVoice) continue;
        if (!m_backend.IsPlaying(voice.backend)) {
            Release(voice);
        } else if (voice.stopping && now >= voice.fadeStart + voice.fadeSeconds) {
            // A looping track faded to 0 would otherwise play on unheard and keep its slot.
            m_backend.Stop(voice.backend);
            Release(voice);
        } else {
            Apply(voice, now);
        }
    }
}

// Fades are worked out from absolute times, so the frame's delta is not needed and uneven frames
// cannot make them drift.
void SoundService::AdvanceTweens(Scene& ioScene, float inDeltaTime) {
    (void)inDeltaTime;
    Advance(ioScene.Time().time);
}

int SoundService::PlayingVoiceCount() const {
    m_backend.SetTime(Now());
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [this](const Voice& v) {
        return v.backend != kNoBackendVoice && !v.stopping && m_backend.IsPlaying(v.backend);
    }));
}

// --- voices ---

SoundHandle SoundService::Start(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inBaseVolume,
                                float inFadeIn, float inPitch) {
    const double now = Now();
    Voice* slot = nullptr;
    for (Voice& voice : m_voices) {
        if (voice.backend != kNoBackendVoice && !m_backend.IsPlaying(voice.backend)) Release(voice);
        if (voice.backend == kNoBackendVoice && slot == nullptr) slot = &voice;
    }
    if (slot == nullptr) {
        // Full: the oldest one-shot effect is the least missed.
        for (Voice& voice : m_voices)
            if (voice.group == AudioGroup::Effects && !voice.loop &&
                (slot == nullptr || voice.startedAt < slot->startedAt))
                slot = &voice;
        // Only music and loops are left, and Start does not cut those off for a newcomer. The
        // warning comes once, so repeated requests cannot flood the log.
        if (slot == nullptr) {
            if (!m_warnedFull)
                Log::Warning("audio: {} sounds already playing; \"{}\" not played", kMaxVoices, inClip.Name());
            m_warnedFull = true;
            return kNoSound;
        }
        m_backend.Stop(slot->backend);
        Release(*slot);
    }
    const float startLevel = inFadeIn > 0.0f ? 0.0f : 1.0f;
    // The fade's starting level goes out with the play itself; setting it afterwards could let a
    // moment of full volume through.
    const float volume = inBaseVolume * startLevel * m_groupVolume[GroupIndex(inGroup)];
    const BackendVoice backend = m_backend.Play(inClip, inGroup, inLoop, volume, inPitch);
    // The slot is filled in only after the backend accepts, so a refusal leaves it free.
    if (backend == kNoBackendVoice) return kNoSound;
    slot->backend = backend;
    // A new generation makes older handles to this slot stale. Zero is skipped because slot 0 with
    // generation 0 would give handle 0, which means no sound.
    slot->generation = (slot->generation + 1) & kGenerationMask;
    if (slot->generation == 0) slot->generation = 1;
    slot->clipSerial = inClip.Serial();
    slot->group = inGroup;
    slot->loop = inLoop;
    slot->stopping = false;
    slot->startedAt = now;
    slot->baseVolume = inBaseVolume;
    slot->fadeFrom = startLevel;
    slot->fadeTo = 1.0f;
    slot->fadeStart = now;
    slot->fadeSeconds = inFadeIn;
    slot->applied = volume;
    return HandleOf(static_cast<size_t>(slot - m_voices.data()));
}

// Slot 3 in generation 5 gives 5 * 256 + 3 = 1283, which Find splits back into 3 and 5. Eight slot
// bits allow 256 slots, so kMaxVoices must not exceed that.
SoundHandle SoundService::HandleOf(size_t inSlot) const {
    return (m_voices[inSlot].generation << 8) | static_cast<uint32_t>(inSlot);
}

SoundService::Voice* SoundService::Find(SoundHandle inSound) {
    if (inSound == kNoSound) return nullptr;
    const size_t slot = inSound & 0xffu;
    if (slot >= m_voices.size()) return nullptr;
    Voice& voice = m_voices[slot];
    // Both checks are needed: Release leaves the generation as it was, so until the slot is reused
    // only the missing backend voice shows that the sound is over.
    if (voice.backend == kNoBackendVoice || voice.generation != (inSound >> 8)) return nullptr;
    return &voice;
}

const SoundService::Voice* SoundService::Find(SoundHandle inSound) const {
    return const_cast<SoundService*>(this)->Find(inSound);
}

float SoundService::FadeLevel(const Voice& inVoice, double inNow) const {
    if (inVoice.fadeSeconds <= 0.0f) return inVoice.fadeTo;
    const double x = std::clamp((inNow - inVoice.fadeStart) / inVoice.fadeSeconds, 0.0, 1.0);
    // Quarter sine and cosine: a track fading in and one fading out together keep the power of
    // one track all the way, where straight lines dip 3 dB in the middle.
    const double quarter = x * std::numbers::pi / 2.0;
    // Halfway, a fade-in from 0 gives sin 45° = 0.707 and a fade-out from 1 gives 1 - (1 - 0.707)
    // = 0.707; their squares add up to 1.
    const double shape = inVoice.fadeTo >= inVoice.fadeFrom ? std::sin(quarter) : 1.0 - std::cos(quarter);
    return inVoice.fadeFrom + (inVoice.fadeTo - inVoice.fadeFrom) * static_cast<float>(shape);
}

// These xorshift steps never turn a nonzero state into 0, where it would stay stuck, so the seed
// must not be 0. Dividing by 2^31 and taking 1 off spreads the 32-bit range over -1 to 1.
float SoundService::NextVariation() {
    // A generator of the service's own: the game's shared one must not move with every footstep.
    m_variation ^= m_variation << 13;
    m_variation ^= m_variation >> 17;
    m_variation ^= m_variation << 5;
    return static_cast<float>(m_variation) / 2147483648.0f - 1.0f;
}

void SoundService::Apply(Voice& ioVoice, double inNow) {
    const float volume = ioVoice.baseVolume * FadeLevel(ioVoice, inNow) * m_groupVolume[GroupIndex(ioVoice.group)];
    // Tiny changes are not sent, but applied keeps the last value sent, so a slow fade adds up
    // until it passes 0.0001 and goes out.
    if (std::fabs(volume - ioVoice.applied) < 1e-4f) return;
    m_backend.SetVolume(ioVoice.backend, volume);
    ioVoice.applied = volume;
}

void SoundService::BeginFadeOut(Voice& ioVoice, float inSeconds, double inNow) {
    // Written this way round so that NaN also stops the voice at once; a test for <= 0 would let
    // it through.
    if (!(inSeconds > 0.0f)) {
        m_backend.Stop(ioVoice.backend);
        Release(ioVoice);
        return;
    }
    // Read before the fields below change. A track stopped halfway through a fade-in from silence
    // goes down from 0.707 instead of jumping to full level first.
    ioVoice.fadeFrom = FadeLevel(ioVoice, inNow);
    ioVoice.fadeTo = 0.0f;
    ioVoice.fadeStart = inNow;
    ioVoice.fadeSeconds = inSeconds;
    ioVoice.stopping = true;
}

void SoundService::Release(Voice& ioVoice) {
    ioVoice.backend = kNoBackendVoice;
    ioVoice.stopping = false;
}

bool SoundService::TooSoon(const AudioClip& inClip, double inNow) const {
    const float gap = inClip.MinRepeatSeconds();
    if (gap <= 0.0f) return false;
    // Starts at 1.00 and 1.10 s may come out 0.0999999 apart; the slack lifts that over a gap of
    // 0.1, so the second one plays.
    for (const RecentStart& recent : m_recent)
        if (recent.clipSerial == inClip.Serial()) return inNow - recent.at + kRepeatSlack < gap;
    return false;
}

void SoundService::NoteStart(const AudioClip& inClip, double inNow) {
    if (inClip.MinRepeatSeconds() <= 0.0f) return;
    for (RecentStart& recent : m_recent) {
        if (recent.clipSerial == inClip.Serial()) {
            recent.at = inNow;
            return;
        }
    }
    // Once the ring is full this overwrites the entry added longest ago, and that clip's gap is
    // forgotten.
    m_recent[m_nextRecent] = {inClip.Serial(), inNow};
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
}

} // namespace lj
