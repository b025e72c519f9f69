#include "ThirdPersonUserControl.h"

#include "ThirdPersonCharacter.h"
#include "ThrustAim.h"

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "input/TouchControls.h"
#include "physics/RigidBody.h"
#include "render/Camera.h"

namespace {

// Unit length, or zero when there is no direction left (a camera looking straight down).
lj::Vec3 NormalizedOrZero(const lj::Vec3& inVector) {
    const float length = glm::length(inVector);
    // The threshold avoids dividing by a length near zero, which would give a huge or undefined
    // direction.
    return length > 1e-5f ? inVector / length : lj::Vec3(0.0f);
}

} // namespace

void ThirdPersonUserControl::OnFirstRun() {
    m_Character = GetComponent<ThirdPersonCharacter>();
    mySource = GetComponent<lj::AudioSource>();
    m_Rigidbody = GetComponent<lj::RigidBody>();
    m_Input = GetScene().Service<lj::TouchControls>();
    m_Aim = GetComponent<ThrustAim>();
    if (lj::Camera* camera = lj::Camera::Main(GetScene())) {
        m_Cam = &camera->GetTransform();
    } else {
        lj::Log::Warning("no main camera found: camera-relative controls need a camera marked as the main one; "
                         "steering along the world axes instead");
    }
}

void ThirdPersonUserControl::RemapReferences(const lj::CloneMap& inMap) {
    inMap.Remap(m_Character);
    inMap.Remap(m_Cam);
    inMap.Remap(mySource);
}

void ThirdPersonUserControl::OnFrame() {
    if (!GameManager::Instance()->IsGameRunning) return;
    // Several frames may pass before a physics step; without the test, the next frame's false
    // would overwrite a press still waiting.
    if (!m_Jump) m_Jump = m_Input->GetButtonDown("Jump");
    m_Thurst = m_Input->GetButton("Fire1");
    Thrust();
    m_Thurst = false;
}

void ThirdPersonUserControl::Thrust() {
    if (!m_Thurst) return;
    if (mySource != nullptr && !mySource->IsPlaying()) mySource->Play();
    // One push per rendered frame: the thrust grows with the frame rate, as the game always had it.
    m_Rigidbody->AddImpulse(m_Character->m_ThurstPower * GetTransform().Forward());
}

void ThirdPersonUserControl::OnPhysicsStep() {
    const float h = m_Input->GetAxis("Horizontal");
    const float v = m_Input->GetAxis("Vertical");
    if (m_Cam != nullptr) {
        m_CamForward = NormalizedOrZero(m_Cam->Forward() * lj::Vec3(1.0f, 0.0f, 1.0f));
        m_Move = v * m_CamForward + h * m_Cam->Right();
    } else {
        m_Move = v * lj::Vec3(0.0f, 0.0f, 1.0f) + h * lj::Vec3(1.0f, 0.0f, 0.0f);
    }
    // While the thrust aim turns him toward the way, a stick held ahead means "on, that way": along
    // the camera, still swinging after him, it would turn him back.
    if (m_Aim != nullptr && m_Aim->Aiming()) m_Move = glm::length(m_Move) * GetTransform().Forward();
    m_Character->Move(m_Move, false, m_Jump, m_Thurst);
    m_Jump = false;
}
