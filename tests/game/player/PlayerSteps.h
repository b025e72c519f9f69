#pragma once

#include "../../play/PlayHarness.h"

#include "app/EngineServices.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "audio/SilentAudioBackend.h"
#include "core/Event.h"
#include "core/Scene.h"
#include "game/audio/AudioHandler.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"
#include "physics/RigidBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Small steps shared by the character's play tests.
namespace player {

inline PlayerControllerHandler& Handler() { return *ReferenceManager::Instance()->playerController; }
inline ThirdPersonCharacter& Motor() { return *Handler().thirdPersonCharacter; }
inline lj::RigidBody& Body() { return *Handler().GetComponent<lj::RigidBody>(); }
inline lj::Vec3 Feet() { return Handler().GetTransform().Position(); }
inline LevelGenerator& Level() { return *ReferenceManager::Instance()->levelGenerator; }

// From the main menu into a running level, through the buttons: play, then close the objective.
inline void StartRun(PlayHarness& ioGame) {
    ioGame.RunToMainMenu();
    ASSERT_TRUE(ioGame.Tap("PlayButton"));
    ioGame.RunFrames(1);
    ASSERT_TRUE(ioGame.Tap("ObjectiveCloseButton"));
    ioGame.RunFrames(1);
}

// How often an event was raised from now on.
inline std::shared_ptr<int> Count(lj::Event<>& ioEvent) {
    auto count = std::make_shared<int>(0);
    ioEvent.AddListener([count] { ++*count; });
    return count;
}

// How many times effect slot inSlot has been started by the silent sound backend so far.
inline int EffectPlays(PlayHarness& ioGame, int inSlot) {
    const std::string& clip = AudioHandler::Instance()->SoundSources.at(static_cast<size_t>(inSlot))->Clip()->Name();
    int plays = 0;
    for (const lj::SilentAudioBackend::Record& record : ioGame.App().Services().SilentSound()->Records())
        if (record.action == lj::SilentAudioBackend::Record::Action::Play && record.group == lj::AudioGroup::Effects &&
            record.clip == clip)
            ++plays;
    return plays;
}

// Horizontal distance, ignoring height.
inline float Flat(const lj::Vec3& inA, const lj::Vec3& inB) {
    return glm::length(lj::Vec2(inA.x - inB.x, inA.z - inB.z));
}

} // namespace player
