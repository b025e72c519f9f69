/*
 * Starts the tweens behind the screen animations. Each method first snaps the element to its
 * starting value, then asks the scene's TweenService, which must exist, to carry it to the end
 * value with the given ease.
 */
#include "ScreenAnimation.h"

#include "core/Scene.h"
#include "tween/TweenService.h"
#include "ui/RectTransform.h"

void ScreenAnimation::MoveScreen(lj::RectTransform& myRect, float timeToAnimate, const lj::Vec3& startingPositin,
                                 const lj::Vec3& endingPosition, lj::Ease myTweenType) {
    myRect.SetWorldPosition(startingPositin);
    lj::TweenService* tweens = myRect.GetScene().Service<lj::TweenService>();
    tweens->MoveRect(myRect, endingPosition, timeToAnimate).SetEase(myTweenType);
}

void ScreenAnimation::ScaleScreen(lj::RectTransform& myRect, float timeToAnimate, const lj::Vec3& starting,
                                  const lj::Vec3& endingPosition, lj::Ease myTweenType) {
    // The tween is given only a target, so without this line a screen shown again would start from
    // the scale it was left at.
    myRect.GetTransform().SetLocalScale(starting);
    lj::TweenService* tweens = myRect.GetScene().Service<lj::TweenService>();
    tweens->ScaleRect(myRect, endingPosition, timeToAnimate).SetEase(myTweenType);
}
