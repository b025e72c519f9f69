/*
 * Plays a scene object's clip through the scene's sound service and keeps a handle to that sound
 * in m_sound. Play replaces the handle, while Stop, IsPlaying and hiding the object act on it.
 * Without a service these calls play nothing, and each source warns only once.
 */
#include "AudioSource.h"

#include "AudioClip.h"

#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <cmath>

namespace lj {

// m_sound is left out, so stopping or hiding the copy cannot cut the original's sound.
AudioSource::AudioSource(const AudioSource& inOther)
    : ComponentOf(inOther), m_clip(inOther.m_clip), m_loop(inOther.m_loop), m_volume(inOther.m_volume),
      m_group(inOther.m_group) {}

void AudioSource::SetVolume(float inVolume) {
    if (std::isfinite(inVolume) && inVolume >= 0.0f && inVolume <= 1.0f) {
        m_volume = inVolume;
        return;
    }
    m_volume = std::isfinite(inVolume) ? std::clamp(inVolume, 0.0f, 1.0f) : 1.0f;
    Log::Warning("audio: source volume {} is outside 0..1; using {}", inVolume, m_volume);
}

SoundService* AudioSource::Service() const {
    SoundService* service = GetScene().Service<SoundService>();
    if (service == nullptr && !m_warnedNoService) {
        Log::Warning("audio: no sound service in the scene; \"{}\" stays silent", Owner().Name());
        m_warnedNoService = true;
    }
    return service;
}

void AudioSource::Play() {
    SoundService* service = Service();
    if (service == nullptr) return;
    if (m_clip == nullptr) {
        Log::Warning("audio: the source on \"{}\" has no clip; nothing played", Owner().Name());
        return;
    }
    // The old sound is stopped before its handle is overwritten; otherwise a loop would play on
    // out of this source's reach.
    service->Stop(m_sound);
    m_sound = service->PlaySound(*m_clip, m_group, m_loop, m_volume);
}

void AudioSource::Stop(float inFadeSeconds) {
    if (m_sound == kNoSound) return;
    if (SoundService* service = Service()) service->Stop(m_sound, inFadeSeconds);
    // Cleared at once, so IsPlaying is false even while a fade is still running.
    m_sound = kNoSound;
}

bool AudioSource::IsPlaying() const {
    if (m_sound == kNoSound) return false;
    const SoundService* service = Service();
    return service != nullptr && service->IsPlaying(m_sound);
}

void AudioSource::PlayOneShot(const AudioClip& inClip, float inVolumeScale) {
    if (SoundService* service = Service()) service->PlayOneShot(*this, inClip, inVolumeScale);
}

void AudioSource::OnHide() { Stop(); }

} // namespace lj
