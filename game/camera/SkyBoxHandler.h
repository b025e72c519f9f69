#pragma once

#include "core/Component.h"

// Turns the sky slowly: every frame the scene's sky material's "_Rotation" is set to the game time
// times Speed, an absolute angle in degrees, so any number of handlers agree.
class SkyBoxHandler : public lj::ComponentOf<SkyBoxHandler> {
public:
    float Speed = 1.2f; // degrees per second of game time

    void OnFrame() override;
};
