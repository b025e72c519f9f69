#pragma once

#include "storage/ProgressStore.h"

#include "../../play/PlayHarness.h"

#include "ads/LocalAdNetwork.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/PlayerControllerHandler.h"
#include "game/screens/GameScreen.h"
#include "game/screens/NotifierHandler.h"
#include "game/screens/UIManager.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The steps of a player's road through the result screens, shared by the results and ads tests.
namespace steps {

using Shown = std::vector<GameScreens>;

template <class T>
T& Handler(GameScreens inScreen) {
    T* handler = UIManager::Instance()->UIScreensReferences.at(inScreen)->GetComponent<T>();
    EXPECT_NE(handler, nullptr);
    return *handler;
}

inline std::string NotifierText() { return Handler<NotifierHandler>(GameScreens::Notifier).Details->GetText(); }

// From the main menu into a running level: play, then close the objective screen.
inline void StartRun(PlayHarness& ioGame) {
    ioGame.RunToMainMenu();
    ASSERT_TRUE(ioGame.Tap("PlayButton"));
    ioGame.RunFrames(1);
    ASSERT_TRUE(ioGame.Tap("ObjectiveCloseButton"));
    ioGame.RunFrames(1);
}

// What the fall check does when the character drops into the dead zone.
inline void FailRun() {
    GameManager& game = *GameManager::Instance();
    ReferenceManager::Instance()->playerController->OnGameOver();
    UIManager::Instance()->ControlCanvas->SetActive(false);
    game.OnGameOver.Invoke();
    game.IsGameRunning = false;
}

// What the pickup of the level's last box does, with inCoins collected in the run.
inline void PassRun(int32_t inCoins) {
    GameManager& game = *GameManager::Instance();
    game.CurrentCoins = inCoins;
    game.IsGameRunning = false;
    lj::StoreChange change;
    game.OnLevelCompletion.Invoke();
}

// Runs until the result screen (and the offer above it) is up, 0.75 s after the run ended.
inline void WaitForResult(PlayHarness& ioGame) { ioGame.RunSeconds(0.76); }

// Plays the rewarded video through to its reward and closes it, as a viewer would.
inline void WatchVideo(PlayHarness& ioGame) {
    ASSERT_TRUE(ioGame.Ads().IsShowing()) << "the video is on the screen";
    ioGame.RunSeconds(ioGame.Ads().Settings().videoSeconds + 0.05);
    ASSERT_TRUE(ioGame.Tap("CloseButton"));
    ioGame.RunFrames(1);
}

} // namespace steps
