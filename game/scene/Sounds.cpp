#include "Sounds.h"

#include "audio/AudioSource.h"
#include "core/Scene.h"
#include "game/audio/AudioHandler.h"

#include <iterator>
#include <string>

namespace {

// The effect slots by index; 3 and 6 are spare and hold the click so every index plays something.
constexpr lj::SoundId kEffectSlots[] = {
    lj::SoundId::ButtonClick,    // 0 a button with a click sound
    lj::SoundId::SmallExplosion, // 1 a box collected below displayed level 10
    lj::SoundId::LargeExplosion, // 2 ... from displayed level 10 on
    lj::SoundId::ButtonClick,    // 3 spare
    lj::SoundId::Footstep,       // 4 running on the ground
    lj::SoundId::Jump,           // 5 a jump
    lj::SoundId::ButtonClick,    // 6 spare
    lj::SoundId::CoinPickup,     // 7 a coin
    lj::SoundId::Fall,           // 8 the fall into the dead zone
};
constexpr lj::SoundId kMusicTracks[] = {lj::SoundId::MenuMusic, lj::SoundId::RunMusic};

lj::AudioSource& Source(lj::Scene& ioScene, lj::SceneObject& ioParent, const std::string& inName, lj::SoundId inClip,
                        lj::AudioGroup inGroup) {
    auto& source = ioScene.CreateObject(inName, &ioParent).AddComponent<lj::AudioSource>();
    source.SetClip(GameSounds().Clip(inClip));
    source.SetGroup(inGroup);
    source.SetLoop(inGroup == lj::AudioGroup::Music);
    return source;
}

} // namespace

const lj::SoundLibrary& GameSounds() {
    static const lj::SoundLibrary library;
    return library;
}

void AuthorAudio(lj::Scene& ioScene) {
    lj::SceneObject& root = ioScene.CreateObject("AudioHandler");
    auto& handler = root.AddComponent<AudioHandler>();
    handler.PrepareMusic = [](int32_t inTrack) {
        if (inTrack >= 0 && static_cast<size_t>(inTrack) < std::size(kMusicTracks))
            GameSounds().Prepare(kMusicTracks[inTrack]);
    };
    int index = 0;
    for (lj::SoundId track : kMusicTracks)
        handler.MusicSources.push_back(
            &Source(ioScene, root, "Music" + std::to_string(index++), track, lj::AudioGroup::Music));
    index = 0;
    for (lj::SoundId effect : kEffectSlots)
        handler.SoundSources.push_back(
            &Source(ioScene, root, "Effect" + std::to_string(index++), effect, lj::AudioGroup::Effects));
}
