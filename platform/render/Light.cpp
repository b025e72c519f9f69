/*
 * Lists a light with its scene while it is shown, and picks the scene's main light from that list.
 */
#include "Light.h"

#include "RenderList.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

namespace lj {

Light::~Light() { RenderList<Light>::Remove(this); }

Light* Light::Main(const Scene& inScene) {
    // With several running lights the list order decides, and a removal can change that order.
    for (Light* light : RenderList<Light>::ItemsIn(inScene))
        if (light->IsRunning()) return light;
    return nullptr;
}

Vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

void Light::OnShow() { RenderList<Light>::Of(GetScene()).Add(this); }

void Light::OnHide() { RenderList<Light>::Remove(this); }

} // namespace lj
