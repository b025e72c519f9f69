#pragma once

#include "animation/AnimationSystem.h"

#include "core/Component.h"
#include "core/Scene.h"

// A scene with the animation phase running, as the application sets it up.
struct AnimationFixture {
    lj::Scene scene;
    lj::AnimationSystem animation;

    AnimationFixture() {
        scene.SetService<lj::AnimationSystem>(&animation);
        scene.AddSystem(animation);
    }

    void Frames(int inCount, float inDeltaTime) {
        for (int i = 0; i < inCount; ++i) scene.AdvanceFrame(inDeltaTime);
    }
};
