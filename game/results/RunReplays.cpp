#include "RunReplays.h"

#include "animation/Animator.h"
#include "core/Scene.h"
#include "game/camera/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/results/GameOverHandler.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "replay/ReplayService.h"
#include "storage/ProgressStore.h"

#include <string>

namespace {

// The stored values that change how a run plays: the level, the power-ups the buttons spend, the
// companion that follows and the colours worn.
constexpr const char* kPlayKeys[] = {"LEVEL",     "DISPLAY_LEVEL", "AUTO_JUMP",     "TELEPORT", "HEART",
                                     "COMPANION", "SKIN_COLOR",    "JETPACK_COLOR", "TUTORIAL", "COIN_CONSUMED"};

lj::SceneObject& ScreenOf(GameScreens inScreen) {
    return UIManager::Instance()->UIScreensReferences.at(inScreen)->Owner();
}

} // namespace

void RunReplays::OnCreate() { ClaimInstance(); }

void RunReplays::OnFirstRun() {
    m_service = GetScene().Service<lj::ReplayService>();
    if (m_service == nullptr) return;
    if (lj::ProgressStore::HasCurrent())
        m_service->SetKeepLast(lj::ProgressStore::Current().GetInt(kKeptRunsKey, m_service->KeepLast()));
    if (m_service->GetMode() == lj::ReplayService::Mode::Playing) {
        // Before the main menu first shows: it dresses the character and calls the companion.
        if (lj::ProgressStore::HasCurrent())
            for (const auto& [key, value] : m_service->Playback().stored)
                lj::ProgressStore::Current().SetInt(key, value);
        m_service->SetPlaybackStarter([this] { return StartPlayback(); });
    }
    GameManager& game = *GameManager::Instance();
    // This component's first run comes before the level generator's, so the run begins before
    // the level's first random draw.
    game.OnGameStarted.AddListener(*this, [this] { BeginRun(kFromMenu); });
    game.OnLevelCompletion.AddListener(*this, [this] { EndRun("passed"); });
    game.OnGameOver.AddListener(*this, [this] { OnFall(); });
    // A continued run goes on in the same level: it is still the same run, and one replay.
    game.OnGameContinued.AddListener(*this, [this] { m_fallPending = false; });
}

void RunReplays::BeginRun(const char* inStartedFrom) {
    if (m_service == nullptr) return;
    lj::RunStart start;
    start.level = PreferenceManager::LevelNumber();
    start.displayLevel = PreferenceManager::DisplayLevelNumber();
    start.startedFrom = inStartedFrom;
    if (lj::ProgressStore::HasCurrent())
        for (const char* key : kPlayKeys)
            if (lj::ProgressStore::Current().HasKey(key))
                start.stored.emplace_back(key, lj::ProgressStore::Current().GetInt(key, 0));
    m_fallPending = false;
    m_falls = 0;
    m_service->BeginRun(start);
    // A run replays exactly only from the same start, whatever the runs before it left behind:
    // the camera the steering is relative to and the animator's damped parameters that drive the
    // character's stride.
    ReferenceManager& references = *ReferenceManager::Instance();
    references.MainCamera->SetMyDefaultPosition();
    PlayerControllerHandler& player = *references.playerController;
    if (auto* animator = player.GetComponent<lj::Animator>()) {
        animator->Restart();
        animator->SetApplyRootMotion(true);
        animator->SetSpeed(1.0f);
    }
    // As a character standing on its start pad, not as the one that fell at the end of the last run.
    ThirdPersonCharacter& motor = *player.thirdPersonCharacter;
    motor.m_IsGrounded = true;
    motor.m_GroundNormal = lj::Vec3(0.0f, 1.0f, 0.0f);
    m_rejoinWorld = true;
}

void RunReplays::OnGo() {
    if (m_service != nullptr) m_service->StartRunClock();
}

void RunReplays::OnFrame() {
    if (m_service == nullptr) return;
    if (m_service->GetMode() == lj::ReplayService::Mode::Playing && ScreenOf(GameScreens::MainScreen).IsActiveInScene())
        ++m_menuFrames;
    m_service->OnFrameUpdate();
    WatchTheOffer();
}

void RunReplays::OnFall() {
    if (m_service == nullptr || !m_service->IsRunActive()) return;
    ++m_falls;
    m_fallPending = true;
    m_offerSeen = false;
    m_fellAt = GetScene().Time().time;
}

void RunReplays::WatchTheOffer() {
    if (!m_fallPending || !m_service->IsRunActive()) return;
    const bool offerShown = ScreenOf(GameScreens::ContinueScreen).IsActiveInScene();
    m_offerSeen = m_offerSeen || offerShown;
    // The offer comes 0.75 s after the fall; a result screen without one decides at once.
    const bool decided = m_offerSeen ? !offerShown
                                     : GetScene().Time().time - m_fellAt > 1.5 &&
                                           ScreenOf(GameScreens::MisionFailedScreen).IsActiveInScene();
    if (!decided) return;
    m_fallPending = false;
    EndRun("failed", m_fellAt);
}

void RunReplays::OnPhysicsStep() {
    if (m_service == nullptr || !m_service->IsRunActive()) return;
    if (m_rejoinWorld) {
        // The character leaves the world and comes back after the new level's ledges entered it,
        // fresh or reused from the pool: its contacts are then made the same way in every launch.
        m_rejoinWorld = false;
        if (auto* body = ReferenceManager::Instance()->playerController->GetComponent<lj::RigidBody>()) {
            const bool kinematic = body->IsKinematic();
            body->SetKinematic(!kinematic);
            body->SetKinematic(kinematic);
        }
        // Ledges reused from the pool would still stand where the last level had them for the
        // queries of this first step (the camera's, the ground probe's); fresh ones stand where
        // they belong. Every ledge goes where it belongs before anyone looks.
        if (auto* world = GetScene().Service<lj::PhysicsWorld>()) world->SyncTransforms();
    }
    m_service->Hash().MixValue(ReferenceManager::Instance()->playerController->GetTransform().Position());
}

void RunReplays::EndRun(const char* inResult, double inDecidedAt) {
    if (m_service == nullptr || !m_service->IsRunActive()) return;
    const GameManager& game = *GameManager::Instance();
    lj::StateHash& hash = m_service->Hash();
    hash.MixValue(ReferenceManager::Instance()->playerController->GetTransform().Position());
    hash.MixValue(game.CurrentBoxesCount);
    hash.MixValue(game.TotalBoxesCount);
    hash.MixValue(game.CurrentCoins);
    hash.MixValue(game.CoinsInCurrentLevel);
    hash.MixValue(game.LastLedgePlayerUsed);
    // The coins are the run's until play next or home sets them back; a continue keeps them.
    m_service->EndRun(inResult, inDecidedAt, {{kCoinsFigure, game.CurrentCoins}, {kFallsFigure, m_falls}});
}

bool RunReplays::StartPlayback() {
    // Once the menu has had its first frames: it dresses the character and calls the companion.
    if (!ScreenOf(GameScreens::MainScreen).IsActiveInScene() || m_menuFrames < kMenuFramesBeforePlayback) return false;
    if (m_service->Playback().startedFrom == kFromPlayNext) {
        ScreenOf(GameScreens::MisionFailedScreen).GetComponent<GameOverHandler>()->OnPlayNext();
    } else {
        ScreenOf(GameScreens::MainScreen).GetComponent<MainMenuHandler>()->OnPlayButton();
    }
    return true;
}
