#pragma once

#include "AudioBackend.h"
#include "SoundService.h"

#include "core/Component.h"

#include <memory>

namespace lj {

class AudioClip;

// A sound on a scene object: a clip, whether it loops, and how loud (0..1). Plays through the
// scene's SoundService (which must be attached to the scene). Hiding the object stops its sound.
// Copies made from a template start silent.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& inOther);

    // Authored values. A new clip, loop flag or volume takes effect at the next Play.
    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }
    void SetClip(std::shared_ptr<const AudioClip> inClip) { m_clip = std::move(inClip); }
    bool Loop() const { return m_loop; }
    void SetLoop(bool inLoop) { m_loop = inLoop; }
    // 0..1; other values are clamped with a log line.
    float Volume() const { return m_volume; }
    void SetVolume(float inVolume);
    // Which global volume the source's own sound follows (music played through
    // SoundService::PlayMusic always follows the music volume).
    AudioGroup Group() const { return m_group; }
    void SetGroup(AudioGroup inGroup) { m_group = inGroup; }

    // Starts the clip from its beginning (again, if it was playing), looping when loop is set,
    // at volume times the group's volume.
    void Play();
    // Ends the source's sound with a fade (by default very short). Nothing happens when it is not
    // playing.
    void Stop(float inFadeSeconds = SoundService::kStopFadeSeconds);
    // True from Play (or the service's PlayMusic with this source) until the sound ends or is stopped.
    bool IsPlaying() const;
    // Plays inClip once on top of whatever this source plays, at volume times inVolumeScale.
    void PlayOneShot(const AudioClip& inClip, float inVolumeScale = 1.0f);

    void OnHide() override;

private:
    friend class SoundService;
    SoundService* Service() const;

    std::shared_ptr<const AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    AudioGroup m_group = AudioGroup::Effects;
    SoundHandle m_sound = kNoSound;
    mutable bool m_warnedNoService = false;
};

} // namespace lj
