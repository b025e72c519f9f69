/*
 * Plays a screen's animation by handing its two stored vectors to ScreenAnimation, in order when
 * shown and swapped when dismissed.
 */
#include "GameScreen.h"

#include "ScreenAnimation.h"

void GameScreen::OnShow() { Animate(StartingValue, EndingValue); }

void GameScreen::DeactivateMe() {
    Animate(EndingValue, StartingValue);
    Owner().SetActive(false);
}

void GameScreen::Animate(const lj::Vec3& inFrom, const lj::Vec3& inTo) {
    switch (MyAnimationType) {
    case ScreenAnimations::MoveScreen:
        ScreenAnimation::MoveScreen(*MyRect, TimeToAnimate, inFrom, inTo, MyTweenType);
        break;
    case ScreenAnimations::ScaleScreen:
        ScreenAnimation::ScaleScreen(*MyRect, TimeToAnimate, inFrom, inTo, MyTweenType);
        break;
    // This case never touches MyRect, so a screen without an animation may leave it null.
    case ScreenAnimations::None:
        break;
    }
}
