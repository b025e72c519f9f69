#pragma once

#include "core/Component.h"

namespace lj {
class Animator;
class RigidBody;
class TouchControls;
} // namespace lj

// A bare jump straight from the "Jump" button: sets the upward speed whenever the button goes
// down, grounded or not. The scene's character does not carry it: with it, "Jump" would lift the
// character again in mid-air, where the motor's own jump waits for the ground.
class PlayerController : public lj::ComponentOf<PlayerController> {
public:
    float m_JumpPower = 12.0f;

    void OnFirstRun() override;
    void OnFrame() override;

private:
    lj::RigidBody* m_Rigidbody = nullptr;
    lj::Animator* m_Animator = nullptr;
    lj::TouchControls* m_Input = nullptr;
};
