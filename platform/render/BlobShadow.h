#pragma once

#include "RenderList.h"
#include "core/Component.h"
#include "core/Math.h"

namespace lj {

// A soft dark disc cast straight down from its object onto whatever surface lies below it, so a
// player can judge where a jump will land. It fades with the height above that surface and is gone
// beyond MaxDistance(). It needs no collider: the renderer darkens the upward-facing surfaces
// under the object. Up to kMaxPerFrame blobs are drawn (the nearest to the camera first).
class BlobShadow : public ComponentOf<BlobShadow>, public RenderListed {
public:
    static constexpr int kMaxPerFrame = 8;

    ~BlobShadow() override;

    // Radius of the disc, world units, at the object's own height.
    float Radius() const { return m_radius; }
    void SetRadius(float inRadius) { m_radius = inRadius > 0.01f ? inRadius : 0.01f; }
    // Darkness at the centre when the object touches the surface, 0..1.
    float Opacity() const { return m_opacity; }
    void SetOpacity(float inOpacity);
    // Height above a surface at which the disc has faded out, world units.
    float MaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float inDistance) { m_maxDistance = inDistance > 0.1f ? inDistance : 0.1f; }
    // From the object's origin to where the disc is cast from (the character's feet), local units.
    const Vec3& Offset() const { return m_offset; }
    void SetOffset(const Vec3& inOffset) { m_offset = inOffset; }

    // World point the disc is cast down from.
    Vec3 Origin() const;

    void OnShow() override;
    void OnHide() override;

private:
    float m_radius = 0.6f;
    float m_opacity = 0.55f;
    float m_maxDistance = 10.0f;
    Vec3 m_offset{0.0f};
};

} // namespace lj
