#include "../../play/PlayHarness.h"
#include "../player/PlayerSteps.h"

#include "game/screens/UIManager.h"
#include "game/settings/TouchLayout.h"
#include "input/TouchControls.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

// Works out the rectangle from the current ui frame, so calls before and after a settings change
// can be compared. The name must exist under the control canvas, since the object found is
// dereferenced at once.
lj::Rect ScreenRectOf(PlayHarness& ioGame, const char* inName) {
    lj::SceneObject* object = UIManager::Instance()->ControlCanvas->FindChild(inName);
    return lj::UiPlacement::Of(*object, ioGame.App().Services().Ui().Frame()).ScreenRect();
}

} // namespace

// The settings' three rows change the run's controls at once and are kept in the store.
TEST(TouchLayout, SizeOpacityAndHandChosenInTheSettingsReshapeTheControlsAndAreStored) {
    {
        PlayHarness game;
        game.RunToMainMenu();
        game.RunSeconds(0.5);
        ASSERT_TRUE(game.Tap("PlayButton"));
        game.RunSeconds(0.5);
        ASSERT_TRUE(game.Tap("ObjectiveCloseButton"));
        game.RunFrames(1);
        const lj::Rect jump = ScreenRectOf(game, "JumpButton");
        const lj::Rect stick = ScreenRectOf(game, "Stick");
        const float middle = game.App().Services().Ui().ScreenSize().x * 0.5f;
        // The left-handed check further down means something only if the two controls start on
        // opposite halves.
        ASSERT_LT(stick.Center().x, middle);
        ASSERT_GT(jump.Center().x, middle);

        UIManager::Instance()->ActivateScreen(GameScreens::SettingScreen);
        game.RunSeconds(0.5);
        ASSERT_TRUE(game.Tap("ControlsSizeButton"));
        ASSERT_TRUE(game.Tap("LeftHandedToggle"));
        ASSERT_TRUE(game.Tap("ControlsOpacityButton"));
        // The -1 differs from each expected value, so it cannot pass for a stored choice.
        EXPECT_EQ(game.Stored(TouchLayout::kSizeKey, -1), 1);
        EXPECT_EQ(game.Stored(TouchLayout::kLeftHandedKey, -1), 1);
        EXPECT_EQ(game.Stored(TouchLayout::kOpacityKey, -1), 75);
        EXPECT_EQ(game.ScreenObject(GameScreens::SettingScreen)
                      .FindChild("ControlsSizeButton")
                      ->GetComponentInChildren<lj::Text>()
                      ->GetText(),
                  "LARGE");

        const lj::Rect bigJump = ScreenRectOf(game, "JumpButton");
        EXPECT_NEAR(bigJump.width, jump.width * TouchLayout::kLargeScale, 0.5f);
        EXPECT_LT(bigJump.Center().x, middle) << "left-handed: jump under the left thumb";
        EXPECT_GT(ScreenRectOf(game, "Stick").Center().x, middle);
        const lj::Image& face =
            *UIManager::Instance()->ControlCanvas->FindChild("JumpButton")->GetComponent<lj::Image>();
        // A stored opacity of 75 shows up as an alpha of 75 / 100 = 0.75.
        EXPECT_NEAR(face.Color().a, 0.75f, 1e-4f);
    }
}

// The interface reads the frame's fingers before the touch controls latch what the on-screen
// controls wrote: a press counts in the frame the finger lands, a release in the frame it lifts.
TEST(TouchLayout, AFingerOnJumpIsReadInTheFrameItLandsAndInTheFrameItLifts) {
    PlayHarness game;
    player::StartRun(game);
    lj::UiSystem& ui = game.App().Services().Ui();
    const lj::TouchControls& controls = game.App().Services().Input();
    const lj::Vec2 jump = ScreenRectOf(game, "JumpButton").Center();
    constexpr int kFinger = 3;

    ui.QueuePointer({lj::PointerPhase::Down, kFinger, jump});
    game.RunFrames(1);
    EXPECT_TRUE(controls.GetButtonDown("Jump"));
    EXPECT_TRUE(controls.GetButton("Jump"));

    ui.QueuePointer({lj::PointerPhase::Up, kFinger, jump});
    game.RunFrames(1);
    EXPECT_TRUE(controls.GetButtonUp("Jump"));
    EXPECT_FALSE(controls.GetButton("Jump"));
}
