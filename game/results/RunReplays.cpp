#include "RunReplays.h"

#include "core/Scene.h"
#include "game/camera/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/results/GameOverHandler.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/UIManager.h"
#include "replay/ReplayService.h"
#include "storage/ProgressStore.h"

#include "animation/Animator.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "game/player/ThirdPersonCharacter.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

RunReplays* RunReplays::_instance = nullptr;

namespace {

// The stored values that change how a run plays: the level, the power-ups the buttons spend, the
// companion that follows and the colours worn.
constexpr const char* kPlayKeys[] = {"LEVEL",     "DISPLAY_LEVEL", "AUTO_JUMP",     "TELEPORT", "HEART",
                                     "COMPANION", "SKIN_COLOR",    "JETPACK_COLOR", "TUTORIAL", "COIN_CONSUMED"};

lj::SceneObject& ScreenOf(GameScreens inScreen) {
    return UIManager::Instance()->UIScreensReferences.at(inScreen)->Owner();
}

} // namespace

void RunReplays::OnCreate() {
    if (_instance == nullptr) _instance = this;
}

RunReplays::~RunReplays() {
    if (_instance == this) _instance = nullptr;
}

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
    game.OnGameOver.AddListener(*this, [this] { EndRun("failed"); });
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
    if (std::getenv("LJ_TRACE")) {
        auto& m = player.PlayerModel->GetTransform();
        auto lp = m.LocalPosition();
        auto lr = m.LocalRotation();
        auto* ch = player.thirdPersonCharacter;
        std::fprintf(
            stderr, "BEGIN model %.9g %.9g %.9g rot %.9g %.9g %.9g %.9g child %s %.9g grounded %d gcd %.9g orig %.9g\n",
            lp.x, lp.y, lp.z, lr.w, lr.x, lr.y, lr.z, player.MyChildAnim->CurrentStateName().c_str(),
            player.MyChildAnim->NormalizedTime(), (int)ch->m_IsGrounded, ch->m_GroundCheckDistance,
            ch->m_OrigGroundCheckDistance);
    }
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
    }
    const lj::Vec3 position = ReferenceManager::Instance()->playerController->GetTransform().Position();
    m_service->Hash().MixValue(position);
    if (std::getenv("LJ_TRACE")) {
        auto* rb = ReferenceManager::Instance()->playerController->GetComponent<lj::RigidBody>();
        lj::Vec3 v = rb->Velocity();
        static std::vector<lj::Collider*> near;
        near.clear();
        GetScene().Service<lj::PhysicsWorld>()->OverlapSphere(position, 1.2f, near);
        for (lj::Collider* c : near) {
            auto p = c->Owner().GetTransform().Position();
            std::fprintf(stderr, "  near %s %s (%.3f %.3f %.3f) active %d\n", c->Owner().Name().c_str(), "-", p.x, p.y,
                         p.z, (int)c->Owner().IsActiveInScene());
        }
        {
            auto* ch = ReferenceManager::Instance()->playerController->thirdPersonCharacter;
            auto* an = ReferenceManager::Instance()->playerController->GetComponent<lj::Animator>();
            auto d = an->DeltaPosition();
            std::fprintf(stderr,
                         "  MOTOR g%d gcd %.9g fwd %.9g turn %.9g st %s t %.9g F %.9g T %.9g J %.9g JL %.9g d %.9g "
                         "%.9g %.9g en %d rot %.9g %.9g\n",
                         (int)ch->m_IsGrounded, ch->m_GroundCheckDistance, ch->m_ForwardAmount, ch->m_TurnAmount,
                         an->CurrentStateName().c_str(), an->NormalizedTime(), an->GetFloat("Forward"),
                         an->GetFloat("Turn"), an->GetFloat("Jump"), an->GetFloat("JumpLeg"), d.x, d.y, d.z,
                         (int)an->IsEnabled(), ch->GetTransform().Rotation().w, ch->GetTransform().Rotation().y);
        }
        std::fprintf(stderr, "TRACE %.9g %.9g %.9g v %.9g %.9g %.9g cam %.9g %.9g %.9g\n", position.x, position.y,
                     position.z, v.x, v.y, v.z, ReferenceManager::Instance()->MainCamera->GetTransform().Position().x,
                     ReferenceManager::Instance()->MainCamera->GetTransform().Position().y,
                     ReferenceManager::Instance()->MainCamera->GetTransform().Position().z);
    }
}

void RunReplays::EndRun(const char* inResult) {
    if (m_service == nullptr || !m_service->IsRunActive()) return;
    const GameManager& game = *GameManager::Instance();
    lj::StateHash& hash = m_service->Hash();
    hash.MixValue(ReferenceManager::Instance()->playerController->GetTransform().Position());
    hash.MixValue(game.CurrentBoxesCount);
    hash.MixValue(game.TotalBoxesCount);
    hash.MixValue(game.CurrentCoins);
    hash.MixValue(game.CoinsInCurrentLevel);
    hash.MixValue(game.LastLedgePlayerUsed);
    m_service->EndRun(inResult);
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
