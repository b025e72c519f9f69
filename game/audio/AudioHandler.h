#pragma once

#include "game/flow/SingletonComponent.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace lj {
class AudioSource;
class SoundService;
} // namespace lj

// Every music track and sound effect of the game, played by index through the sound service.
// Music: 0 in the menus, 1 during a run (started with each game). Effects: 0 click, 1 and 2 the
// explosions below and from displayed level 10, 4 a step, 5 a jump, 7 a coin, 8 the fall; 3 and 6
// are spare. One per game; a later copy removes its own object when created.
class AudioHandler : public SingletonComponent<AudioHandler> {
public:
    std::vector<lj::AudioSource*> MusicSources;
    std::vector<lj::AudioSource*> SoundSources;
    // Start making the tracks that are made only when asked for, in the background; set where the
    // clips are authored. The menu music is asked for by the splash once the world behind it is
    // ready, the run music once the menu shows: from there on a run can start.
    std::function<void()> PrepareMenuMusic;
    std::function<void()> PrepareRunMusic;

    void OnCreate() override;
    void OnFirstRun() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

    // Music track index as the looping music, fading in over 1 s while every other track fades
    // out. A track already playing starts again from its beginning.
    void PlayMusic(int32_t index);
    // Effect index once, overlapping whatever else plays.
    void PlaySfx(int32_t index);

private:
    // The source at inIndex, or nullptr (logged once per list) for an index nobody authored.
    lj::AudioSource* SourceAt(const std::vector<lj::AudioSource*>& inSources, int32_t inIndex, bool& ioWarned) const;

    lj::SoundService* m_service = nullptr;
    mutable bool m_warnedMusic = false;
    mutable bool m_warnedSound = false;
};
