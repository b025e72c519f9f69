#include "Autopilot.h"

#include "ScreenFinger.h"

#include "game/flow/GameManager.h"
#include "game/flow/PreferenceManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/screens/GameScreen.h"
#include "game/screens/UIManager.h"

#include "core/Scene.h"
#include "input/TouchControls.h"
#include "physics/RigidBody.h"
#include "ui/Text.h"

#include <fmt/format.h>

#include <cstdio>

namespace {

// Seconds of game time between two taps on the screens: entrance animations settle first.
constexpr double kTapPause = 0.6;
// Seconds without progress (below) before the autopilot gives the layout up.
constexpr double kStuckSeconds = 40.0;
// Landings on one ledge between two boxes that still count as progress.
constexpr uint8_t kVisitsThatCount = 3;

bool Shown(GameScreens inScreen) {
    const auto& screens = UIManager::Instance()->UIScreensReferences;
    const auto found = screens.find(inScreen);
    return found != screens.end() && found->second->Owner().IsActiveInScene();
}

bool ChildShown(GameScreens inScreen, std::string_view inChild) {
    const auto& screens = UIManager::Instance()->UIScreensReferences;
    const auto found = screens.find(inScreen);
    if (found == screens.end()) return false;
    const lj::SceneObject* child = found->second->Owner().FindChild(inChild);
    return child != nullptr && child->IsActiveInScene();
}

} // namespace

std::string AutoplayTally::Summary() const {
    return fmt::format("autoplay: {} of {} missions passed, {} falls", passed, played, falls);
}

void Autopilot::OnFirstRun() {
    if (!Print)
        Print = [](std::string_view inLine) {
            std::fwrite(inLine.data(), 1, inLine.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
    m_hand =
        std::make_shared<PilotHand>(GetScene(), *GetScene().Service<lj::TouchControls>(), lj::InputSource::Autopilot);
    GameManager& manager = *GameManager::Instance();
    manager.OnLevelCompletion.AddListener(*this, [this] { EndMission(true, {}); });
    manager.OnGameOver.AddListener(*this, [this] {
        if (!m_inMission) return;
        ++m_missionFalls;
        ++Tally->falls;
        m_hand->Release();
    });
    manager.OnGameContinued.AddListener(*this, [this] { m_reset = true; });
}

void Autopilot::BeginMission() {
    m_inMission = true;
    m_missionLevel = PreferenceManager::DisplayLevelNumber();
    m_missionStart = GetScene().Time().time;
    m_missionFalls = 0;
    m_continues = 0;
    m_giveUp = false;
    m_reset = true;
    m_lastProgress = m_missionStart;
    m_visited.clear();
    m_lastUnder = -1;
}

void Autopilot::EndMission(bool inPassed, std::string_view inReason) {
    // A second ending is ignored, so one mission adds at most one to the tally.
    if (!m_inMission) return;
    m_inMission = false;
    m_hand->Release();
    ++Tally->played;
    if (inPassed) {
        ++Tally->passed;
        Print(fmt::format("mission {} passed in {:.1f} s, {} falls", m_missionLevel,
                          GetScene().Time().time - m_missionStart, m_missionFalls));
    } else {
        Print(fmt::format("mission {} failed: {}", m_missionLevel, inReason));
    }
}

// False means either still pausing or refused, so a caller can't take it as proof that the button
// is absent.
bool Autopilot::Tap(std::string_view inButton) {
    const double now = GetScene().Time().time;
    if (now < m_nextTap) return false;
    // A refused tap waits too, as a finger would before trying again.
    const bool tapped = TapShownButton(GetScene(), inButton);
    // The first refusal sets no pause, which lets another button be tried in the same frame. A
    // refusal right after another does: two in a row at 10.0 s block every tap until 10.6 s.
    if (tapped || m_refusedLast) m_nextTap = now + kTapPause;
    m_refusedLast = !tapped;
    return tapped;
}

void Autopilot::OnFrame() {
    if (AnswerAdvert()) return;
    GameManager& manager = *GameManager::Instance();
    // A running game with its controls hidden goes to the screens instead of being flown.
    const bool runView = manager.IsGameRunning && UIManager::Instance()->ControlCanvas->IsActiveInScene();
    if (runView) {
        if (!m_inMission) BeginMission();
        Fly();
        return;
    }
    // Lets go of stick and thrust, so that no input held in flight carries on while a screen is
    // up.
    m_hand->Release();
    AnswerScreens();
}

bool Autopilot::AnswerAdvert() {
    lj::SceneObject* advert = GetScene().Find("LocalAdvert");
    if (advert == nullptr || !advert->IsActiveInScene()) return false;
    // Like a person: wait for the countdown to say the advert is over, then close it.
    const lj::SceneObject* countdown = advert->FindChild("Countdown");
    const lj::Text* text = countdown != nullptr ? countdown->GetComponent<lj::Text>() : nullptr;
    // A text containing "in " still counts down; any other text, or no countdown at all, counts as
    // over.
    const bool over = text == nullptr || text->GetText().find("in ") == std::string::npos;
    if (over) Tap("CloseButton");
    // True even while waiting, so the frame ends here and nothing else is tapped or steered under
    // the advert.
    return true;
}

void Autopilot::AnswerScreens() {
    // A pop-up lies above every screen: close it first.
    if (Shown(GameScreens::Notifier)) {
        Tap("NotifierCloseButton");
        return;
    }
    if (Shown(GameScreens::ContinueScreen)) {
        if (ChildShown(GameScreens::ContinueScreen, "ContinuePanel")) {
            const bool again = !m_giveUp && m_continues < MaxContinues;
            if (again && UsePowerUps && PreferenceManager::Hearts() > 0 && Tap("HeartButton")) {
                ++m_continues;
            } else if (again && Tap("ContinueButton")) {
                ++m_continues;
            } else if (!again) {
                Tap("ReturnButton");
            }
        } else if (ChildShown(GameScreens::ContinueScreen, "DoubleCoinsPanel")) {
            Tap("DoubleCoinButton");
        }
        return;
    }
    if (Shown(GameScreens::MisionFailedScreen)) {
        if (m_inMission) EndMission(false, m_giveUp ? m_giveUpReason : fmt::format("fell {} times", m_missionFalls));
        Tap("PlayNextButton");
        return;
    }
    if (Shown(GameScreens::MissionPassedScreen)) {
        Tap("PlayNextButton");
        return;
    }
    if (Shown(GameScreens::ObjectiveScreen)) {
        Tap("ObjectiveCloseButton");
        return;
    }
    const lj::SceneObject* daily = GetScene().Find("DailyReward");
    const lj::SceneObject* calendar = daily != nullptr ? daily->FindChild("DailyRewardPanel") : nullptr;
    if (calendar != nullptr && calendar->IsActiveInScene()) {
        // Take the day's reward, as anyone would, and close the calendar.
        if (!Tap("OkButton") && !Tap("ClaimButton")) Tap("CloseButton");
        return;
    }
    if (Shown(GameScreens::MainScreen)) Tap("PlayButton");
}

void Autopilot::Fly() {
    const LevelGenerator& level = *ReferenceManager::Instance()->levelGenerator;
    if (m_reset) {
        m_hand->Reset(level);
        m_reset = false;
    }
    const PlayerControllerHandler& player = *ReferenceManager::Instance()->playerController;
    PilotHand::Pilot pilot;
    pilot.feet = player.GetTransform().Position();
    pilot.velocity = player.GetComponent<lj::RigidBody>()->Velocity();
    pilot.forward = player.GetTransform().Forward();
    pilot.grounded = UIManager::Instance()->JumpButton->IsActiveInScene();
    const double now = GetScene().Time().time;
    const int under = pilot.grounded ? m_hand->Map().Under(pilot.feet, 0.3f) : -1;
    // Progress is a box taken, or a landing on a ledge stood on only a few times since the last
    // box (a climb again after a slip is progress): going round between the same few ledges is
    // not.
    const int32_t boxesTaken = GameManager::Instance()->CurrentBoxesCount;
    if (boxesTaken != m_boxesTaken || m_visited.size() != m_hand->Map().Size()) {
        m_boxesTaken = boxesTaken;
        m_visited.assign(m_hand->Map().Size(), 0);
        m_lastProgress = now;
    }
    if (under >= 0 && under != m_lastUnder) {
        m_lastUnder = under;
        uint8_t& visits = m_visited[static_cast<size_t>(under)];
        if (visits < kVisitsThatCount) {
            ++visits;
            m_lastProgress = now;
        }
    }
    if (!m_giveUp && now - m_lastProgress > kStuckSeconds) {
        m_giveUp = true;
        m_giveUpReason = "stuck";
    }
    if (!m_giveUp && m_hand->Steer(level, pilot) == PilotHand::Progress::NoWay) {
        if (UsePowerUps && PreferenceManager::AutoJump() > 0 && Tap("AutoJumpButton")) {
            m_reset = true;
            return;
        }
        m_giveUp = true;
        m_giveUpReason = "no way to a box";
    }
    if (m_giveUp) {
        // Let the run end: off the ledge where nothing lies below.
        const lj::Vec2 down = m_hand->ClearWayDown(pilot.feet);
        m_hand->Walk(glm::length(down) > 0.0f ? down : lj::Vec2(0.0f, 1.0f));
    }
}

// To send the lines elsewhere, set Print on the returned component before its first run.
Autopilot& AuthorAutopilot(lj::Scene& ioScene, bool inUsePowerUps) {
    auto& pilot = ioScene.CreateObject("Autopilot").AddComponent<Autopilot>();
    pilot.UsePowerUps = inUsePowerUps;
    return pilot;
}
