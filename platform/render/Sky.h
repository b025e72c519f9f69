#pragma once

#include "Material.h"
#include "RenderList.h"
#include "core/Component.h"
#include "core/Math.h"

namespace lj {

class Scene;

// The sky behind everything: a gradient dome (top, horizon, bottom) with soft clouds and a sun
// glow toward the light. Its material's "_Rotation" value turns the clouds about the vertical
// axis, in degrees; the game drives it from the clock. The first shown sky of a scene is used.
class Sky : public ComponentOf<Sky>, public RenderListed {
public:
    static constexpr const char* kRotation = "_Rotation";

    Sky();
    ~Sky() override;

    // The scene's current sky, or nullptr.
    static Sky* Current(const Scene& inScene);
    // Its material, or nullptr: where the game sets "_Rotation".
    static Material* CurrentMaterial(const Scene& inScene);

    Material& GetMaterial() { return m_material; }
    const Material& GetMaterial() const { return m_material; }
    // The angle the sky is turned by, degrees (the material's "_Rotation").
    float Rotation() const { return m_material.GetFloat(kRotation, 0.0f); }

    const Vec3& TopColor() const { return m_top; }
    const Vec3& HorizonColor() const { return m_horizon; }
    const Vec3& BottomColor() const { return m_bottom; }
    void SetColors(const Vec3& inTop, const Vec3& inHorizon, const Vec3& inBottom) {
        m_top = inTop;
        m_horizon = inHorizon;
        m_bottom = inBottom;
    }
    // 0 clear .. 1 overcast.
    float CloudCover() const { return m_cloudCover; }
    void SetCloudCover(float inCover);

    void OnShow() override;
    void OnHide() override;

private:
    Material m_material;
    Vec3 m_top{0.26f, 0.55f, 0.93f};
    Vec3 m_horizon{0.78f, 0.90f, 0.99f};
    Vec3 m_bottom{0.56f, 0.71f, 0.86f};
    float m_cloudCover = 0.45f;
};

} // namespace lj
