/*
 * Turns the object about the world's vertical axis by the touch axis each frame, then puts the
 * captured local rotation back when the axis reads 0, as it also does without touch controls.
 */
#include "CameraRotate.h"

#include "core/Scene.h"
#include "input/TouchControls.h"

void CameraRotate::OnFirstRun() {
    defaultRotation = GetTransform().LocalRotation();
    m_Input = GetScene().Service<lj::TouchControls>();
}

void CameraRotate::OnFrame() {
    inputHorizontal = m_Input != nullptr ? m_Input->GetAxis(horizontalAxis) : 0.0f;
    lj::Transform& transform = GetTransform();
    const lj::Quat turn = glm::angleAxis(glm::radians(inputHorizontal * kDegreesPerFrame), lj::Vec3(0.0f, 1.0f, 0.0f));
    transform.SetRotation(glm::normalize(turn * transform.Rotation()));
    if (inputHorizontal == 0.0f) transform.SetLocalRotation(defaultRotation);
}
