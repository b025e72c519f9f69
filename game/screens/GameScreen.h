#pragma once

#include "GameScreens.h"

#include "core/Component.h"
#include "core/Math.h"
#include "tween/Ease.h"

namespace lj {
class RectTransform;
}

// On the root of every screen: plays the screen's entrance animation each time it is shown.
class GameScreen : public lj::ComponentOf<GameScreen> {
public:
    ScreenAnimations MyAnimationType = ScreenAnimations::None;
    lj::RectTransform* MyRect = nullptr;
    float TimeToAnimate = 0.3f;
    lj::Vec3 StartingValue{0.0f};
    lj::Vec3 EndingValue{0.0f};
    lj::Ease MyTweenType = lj::Ease::OutBack;

    void OnShow() override;
    // Starts the animation backwards and hides the screen at once, without waiting for it.
    void DeactivateMe();

    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(MyRect); }

private:
    void Animate(const lj::Vec3& inFrom, const lj::Vec3& inTo);
};
