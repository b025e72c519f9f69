/*
 * Lists a sky with its scene while it is shown and finds the current one by taking the first
 * listed sky that is running.
 */
#include "Sky.h"

#include "RenderList.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

#include <algorithm>

namespace lj {

Sky::Sky() { m_material.SetFloat(kRotation, 0.0f); }

// Leaves the list here too, so a destroyed sky cannot remain there as a dangling pointer.
Sky::~Sky() { RenderList<Sky>::Remove(this); }

Sky* Sky::Current(const Scene& inScene) {
    for (Sky* sky : RenderList<Sky>::ItemsIn(inScene))
        if (sky->IsRunning()) return sky;
    return nullptr;
}

Material* Sky::CurrentMaterial(const Scene& inScene) {
    Sky* sky = Current(inScene);
    return sky != nullptr ? &sky->m_material : nullptr;
}

void Sky::SetCloudCover(float inCover) { m_cloudCover = std::clamp(inCover, 0.0f, 1.0f); }

void Sky::OnShow() { RenderList<Sky>::Of(GetScene()).Add(this); }

void Sky::OnHide() { RenderList<Sky>::Remove(this); }

} // namespace lj
