#pragma once

#include "core/Component.h"
#include "core/Math.h"

#include <string>

namespace lj {
class TouchControls;
}

// Turns its object about the vertical axis while the named touch axis is held off centre, and
// snaps it back to its starting rotation the moment the axis returns to exactly 0. The rotation
// kept is the one relative to the object's parent, so on a pivot under the character the snap goes
// back to the character's own facing.
class CameraRotate : public lj::ComponentOf<CameraRotate> {
public:
    std::string horizontalAxis = "Horizontal2";
    lj::Quat defaultRotation = lj::IdentityRotation();
    float inputHorizontal = 0.0f;

    // Degrees per frame at a full push (not scaled by the frame time).
    static constexpr float kDegreesPerFrame = 2.5f;

    void OnFirstRun() override;
    void OnFrame() override;

private:
    lj::TouchControls* m_Input = nullptr;
};
