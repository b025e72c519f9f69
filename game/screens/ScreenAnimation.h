#pragma once

#include "core/Math.h"
#include "tween/Ease.h"

namespace lj {
class RectTransform;
}

// The two entrance animations a screen can play, through the tween service.
class ScreenAnimation {
public:
    // Puts the element at startingPositin in world space, then moves its anchored position to
    // endingPosition over timeToAnimate seconds.
    static void MoveScreen(lj::RectTransform& myRect, float timeToAnimate, const lj::Vec3& startingPositin,
                           const lj::Vec3& endingPosition, lj::Ease myTweenType);
    // Sets the element's local scale to starting, then scales it to endingPosition.
    static void ScaleScreen(lj::RectTransform& myRect, float timeToAnimate, const lj::Vec3& starting,
                            const lj::Vec3& endingPosition, lj::Ease myTweenType);
};
