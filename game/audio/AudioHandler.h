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
    // Starts making music track index, made only when asked for, in the background; set where the
    // clips are authored. The splash asks for the menu music once the world behind it is ready;
    // the run music is asked for when a run first starts it, so the menu never holds it.
    std::function<void(int32_t index)> PrepareMusic;

    void OnCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

    // Music track index as the looping music, fading in over 1 s while every other track fades
    // out. A track already playing starts again from its beginning. A track still being made is
    // asked for and starts in the first frame after it is made: nothing waits for it, and a track
    // asked for meanwhile takes its place.
    void PlayMusic(int32_t index);
    // The track waiting to be made before it starts, or -1.
    int32_t WaitingTrack() const { return m_waitingTrack; }
    // Effect index once, overlapping whatever else plays.
    void PlaySfx(int32_t index);

private:
    // The source at inIndex, or nullptr (logged once per list) for an index nobody authored.
    lj::AudioSource* SourceAt(const std::vector<lj::AudioSource*>& inSources, int32_t inIndex, bool& ioWarned) const;

    lj::SoundService* m_service = nullptr;
    int32_t m_waitingTrack = -1;
    mutable bool m_warnedMusic = false;
    mutable bool m_warnedSound = false;
};
