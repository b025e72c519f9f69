#include "RotateObject.h"

#include "core/Scene.h"

void RotateObject::OnFrame() {
    const float degrees = RotationSpeed * GetScene().Time().deltaTime;
    lj::Transform& transform = GetTransform();
    // Normalised, so hours of small turns never let the rotation drift out of unit length.
    transform.SetLocalRotation(
        glm::normalize(transform.LocalRotation() * glm::angleAxis(glm::radians(degrees), lj::Vec3(0.0f, 1.0f, 0.0f))));
}
