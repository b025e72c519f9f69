#pragma once

#include "core/Math.h"
#include "render/BlobShadow.h"

#include <array>

namespace lj {

class Scene;

// The light, ambient, fog and blob shadows of one camera's view, gathered from the scene's
// components (with soft defaults where the scene has none).
struct SceneLighting {
    Vec3 lightDirection{-0.35f, -0.85f, 0.4f}; // the way the light travels, unit
    Vec3 lightColor{1.0f, 0.96f, 0.88f};
    Vec3 ambientSky{0.52f, 0.60f, 0.74f};
    Vec3 ambientGround{0.47f, 0.44f, 0.41f};
    bool fog = false;
    Vec3 fogColor{0.78f, 0.88f, 0.97f};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    int blobCount = 0;
    std::array<Vec4, BlobShadow::kMaxPerFrame> blobs{};      // origin, radius
    std::array<Vec2, BlobShadow::kMaxPerFrame> blobParams{}; // opacity, fade distance
    // The sun's shadow map, filled in by the renderer when it drew one this frame.
    bool shadows = false;
    Mat4 shadowMatrix{1.0f};
    float shadowNormalOffset = 0.0f;

    // Reads inScene's light, fog and the blob shadows nearest to inEye. Allocates nothing.
    static SceneLighting Gather(const Scene& inScene, const Vec3& inEye);
};

} // namespace lj
