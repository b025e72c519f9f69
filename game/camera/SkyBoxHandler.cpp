/*
 * Sets the sky's rotation from total game time, if there is a sky material.
 */
#include "SkyBoxHandler.h"

#include "core/Scene.h"
#include "render/Sky.h"

void SkyBoxHandler::OnFrame() {
    lj::Scene& scene = GetScene();
    if (lj::Material* sky = lj::Sky::CurrentMaterial(scene))
        sky->SetFloat(lj::Sky::kRotation, static_cast<float>(scene.Time().time) * Speed);
}
