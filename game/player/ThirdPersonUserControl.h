#pragma once

#include "core/Component.h"
#include "core/Math.h"

class ThirdPersonCharacter;
class ThrustAim;
namespace lj {
class AudioSource;
class RigidBody;
class TouchControls;
class Transform;
} // namespace lj

// The character's input: reads the touch controls every frame, pushes the jetpack while "Fire1" is
// held, and once per physics step hands the camera-relative steering and the jump request to the
// motor.
class ThirdPersonUserControl : public lj::ComponentOf<ThirdPersonUserControl> {
public:
    ThirdPersonCharacter* m_Character = nullptr;
    lj::Transform* m_Cam = nullptr;
    lj::Vec3 m_CamForward{0.0f};
    lj::Vec3 m_Move{0.0f};
    bool m_Jump = false;
    bool m_Thurst = false;
    lj::AudioSource* mySource = nullptr;

    void OnFirstRun() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    void Thrust();

    lj::RigidBody* m_Rigidbody = nullptr;
    lj::TouchControls* m_Input = nullptr;
    const ThrustAim* m_Aim = nullptr;
};
