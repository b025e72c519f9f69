#include "AudioHandler.h"

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "audio/SoundService.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"

void AudioHandler::OnCreate() {
    if (!ClaimInstance()) return;
    m_service = GetScene().Service<lj::SoundService>();
    if (m_service == nullptr) lj::Log::Warning("the scene has no sound service: music and effects stay silent");
}

void AudioHandler::OnFirstRun() {
    GameManager::Instance()->OnGameStarted.AddListener(*this, [this] { PlayMusic(1); });
}

void AudioHandler::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(MusicSources);
    inMap.Remap(SoundSources);
}

lj::AudioSource* AudioHandler::SourceAt(const std::vector<lj::AudioSource*>& inSources, int32_t inIndex,
                                        bool& ioWarned) const {
    // The range is checked before the entry is read, and a source without a clip counts as
    // missing, which lets PlaySfx dereference Clip().
    if (inIndex >= 0 && static_cast<size_t>(inIndex) < inSources.size() && inSources[inIndex] != nullptr &&
        inSources[inIndex]->Clip() != nullptr)
        return inSources[inIndex];
    // Music and effects each have their own flag, covering all indices: after a warning for effect
    // 7, a bad 9 stays silent.
    if (!ioWarned) lj::Log::Warning("no sound was authored at index {}; nothing plays (reported once)", inIndex);
    ioWarned = true;
    return nullptr;
}

void AudioHandler::PlayMusic(int32_t index) {
    lj::AudioSource* source = SourceAt(MusicSources, index, m_warnedMusic);
    if (source == nullptr || m_service == nullptr) return;
    if (!source->Clip()->IsMade()) {
        // Playing it now would wait for its samples: a frame held up for a tenth of a second.
        if (PrepareMusic) PrepareMusic(index);
        m_waitingTrack = index;
        return;
    }
    m_waitingTrack = -1;
    m_service->PlayMusic(*source, 1.0f, 1.0f, true);
}

void AudioHandler::OnFrame() {
    if (m_waitingTrack < 0) return;
    const lj::AudioSource* source = MusicSources[static_cast<size_t>(m_waitingTrack)];
    if (source->Clip()->IsMade()) PlayMusic(m_waitingTrack);
}

void AudioHandler::PlaySfx(int32_t index) {
    lj::AudioSource* source = SourceAt(SoundSources, index, m_warnedSound);
    if (source == nullptr || m_service == nullptr) return;
    m_service->PlayOneShot(*source, *source->Clip(), 1.0f);
}
