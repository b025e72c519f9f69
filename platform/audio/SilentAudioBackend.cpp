/*
 * Stands in for a sound device: it keeps a table of voices and a log of plays and stops, and
 * produces no sound. Time moves only through SetTime(), which also retires one-shots that have run
 * out. A voice is free when its id is kNoBackendVoice, and the queries rest on that mark.
 */
#include "SilentAudioBackend.h"

#include "AudioClip.h"

#include <algorithm>

namespace lj {

SilentAudioBackend::SilentAudioBackend() { m_records.reserve(1024); }

bool SilentAudioBackend::Open() {
    m_open = true;
    return true;
}

// Frees the voices without logging stops. The log and m_nextId carry on, so old ids don't match
// new voices after a reopen.
void SilentAudioBackend::Close() {
    for (Voice& voice : m_voices) voice.id = kNoBackendVoice;
    m_open = false;
}

// Takes the first free voice; when closed or full it returns kNoBackendVoice and logs nothing. A 2
// s clip started at time 10 with pitch 2 ends at 11, and a pitch of zero or less counts as 1.
BackendVoice SilentAudioBackend::Play(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume,
                                      float inPitch) {
    if (!m_open) return kNoBackendVoice;
    auto free = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.id == kNoBackendVoice; });
    if (free == m_voices.end()) return kNoBackendVoice;
    free->id = m_nextId++;
    // On wrapping round, the counter skips the value that marks a free voice.
    if (m_nextId == kNoBackendVoice) m_nextId = 1;
    free->clip = inClip.Name();
    free->group = inGroup;
    free->loop = inLoop;
    // Played faster, a one-shot ends sooner, as on a device.
    free->endsAt = m_now + inClip.DurationSeconds() / (inPitch > 0.0f ? inPitch : 1.0f);
    free->volume = inVolume;
    m_records.push_back({Record::Action::Play, m_now, inGroup, inClip.Name(), inLoop, inVolume, inPitch});
    return free->id;
}

void SilentAudioBackend::SetVolume(BackendVoice inVoice, float inVolume) {
    if (Voice* voice = Find(inVoice)) voice->volume = inVolume;
}

void SilentAudioBackend::Stop(BackendVoice inVoice) {
    Voice* voice = Find(inVoice);
    if (voice == nullptr) return;
    // Logged before the id is cleared, with the volume last set rather than the starting one. A
    // second Stop() finds no voice and adds no record.
    m_records.push_back({Record::Action::Stop, m_now, voice->group, voice->clip, voice->loop, voice->volume});
    voice->id = kNoBackendVoice;
}

bool SilentAudioBackend::IsPlaying(BackendVoice inVoice) const { return Find(inVoice) != nullptr; }

// Loops last until Stop() or Close(). A one-shot ending exactly at inNow is freed, without a stop
// record.
void SilentAudioBackend::SetTime(double inNow) {
    m_now = inNow;
    for (Voice& voice : m_voices)
        if (voice.id != kNoBackendVoice && !voice.loop && voice.endsAt <= m_now) voice.id = kNoBackendVoice;
}

// In order of play, repeats included, whether or not the voices still sound.
std::vector<std::string> SilentAudioBackend::Played(AudioGroup inGroup) const {
    std::vector<std::string> played;
    for (const Record& record : m_records)
        if (record.action == Record::Action::Play && record.group == inGroup) played.push_back(record.clip);
    return played;
}

int SilentAudioBackend::PlayingCount(std::string_view inClip) const {
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(),
                                          [&](const Voice& v) { return v.id != kNoBackendVoice && v.clip == inClip; }));
}

// Returns 0 when no voice plays the clip, the same as for a muted one.
float SilentAudioBackend::CurrentVolume(std::string_view inClip) const {
    float loudest = 0.0f;
    for (const Voice& voice : m_voices)
        if (voice.id != kNoBackendVoice && voice.clip == inClip) loudest = std::max(loudest, voice.volume);
    return loudest;
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(BackendVoice inVoice) {
    // Free voices carry this very id, so without the check the search would return one of them.
    if (inVoice == kNoBackendVoice) return nullptr;
    for (Voice& voice : m_voices)
        if (voice.id == inVoice) return &voice;
    return nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(BackendVoice inVoice) const {
    return const_cast<SilentAudioBackend*>(this)->Find(inVoice);
}

} // namespace lj
