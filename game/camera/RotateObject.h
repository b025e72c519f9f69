#pragma once

#include "core/Component.h"

// Spins its object about its own up axis (tilted with its parent) at a steady rate, whatever the
// frame rate.
class RotateObject : public lj::ComponentOf<RotateObject> {
public:
    float RotationSpeed = 0.0f; // degrees per second; negative spins the other way

    void OnFrame() override;
};
