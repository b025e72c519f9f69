/*
 * Collects one view's lighting into a plain value for the lit pass to read. The scene's main light
 * and fog replace the defaults when present, and the running blob shadows are kept nearest first.
 * The shadow-map fields are left at their defaults here.
 */
#include "SceneLighting.h"

#include "core/Scene.h"
#include "core/SceneObject.h"
#include "render/FogSettings.h"
#include "render/Light.h"
#include "render/RenderList.h"

#include <algorithm>

namespace lj {

SceneLighting SceneLighting::Gather(const Scene& inScene, const Vec3& inEye) {
    SceneLighting lighting;
    // The default direction is slightly longer than 1, and the shaders use it as a unit vector.
    lighting.lightDirection = glm::normalize(lighting.lightDirection);
    if (const Light* light = Light::Main(inScene)) {
        lighting.lightDirection = light->Direction();
        lighting.lightColor = light->Color() * light->Intensity();
        lighting.ambientSky = light->AmbientSky();
        lighting.ambientGround = light->AmbientGround();
    }
    if (const FogSettings* fog = FogSettings::Current(inScene)) {
        lighting.fog = true;
        lighting.fogColor = fog->Color();
        lighting.fogStart = fog->Start();
        lighting.fogEnd = fog->End();
    }

    // Keep the nearest blobs: a small insertion into a fixed array, no sorting buffer.
    std::array<float, BlobShadow::kMaxPerFrame> distances{};
    for (const BlobShadow* blob : RenderList<BlobShadow>::ItemsIn(inScene)) {
        if (!blob->IsRunning()) continue;
        const Vec3 origin = blob->Origin();
        const float distance = glm::dot(origin - inEye, origin - inEye);
        int slot = lighting.blobCount;
        if (slot == BlobShadow::kMaxPerFrame) {
            // With the array full, a blob no nearer than the farthest kept is dropped; a nearer
            // one takes over the last slot.
            if (distance >= distances[BlobShadow::kMaxPerFrame - 1]) continue;
            --slot;
        } else {
            ++lighting.blobCount;
        }
        // Squared distances 1, 4, 9 and a new 5: the 9 moves up and the 5 lands in slot 2. Equal
        // distances keep list order.
        while (slot > 0 && distances[slot - 1] > distance) {
            distances[slot] = distances[slot - 1];
            lighting.blobs[slot] = lighting.blobs[slot - 1];
            lighting.blobParams[slot] = lighting.blobParams[slot - 1];
            --slot;
        }
        distances[slot] = distance;
        lighting.blobs[slot] = Vec4(origin, blob->Radius());
        lighting.blobParams[slot] = Vec2(blob->Opacity(), blob->MaxDistance());
    }
    return lighting;
}

} // namespace lj
