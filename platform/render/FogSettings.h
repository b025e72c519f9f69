#pragma once

#include "RenderList.h"
#include "core/Component.h"
#include "core/Math.h"

namespace lj {

class Scene;

// Distance fog for the scene: surfaces fade linearly into the fog colour between Start() and End()
// world units from the camera. Put one on any object; the first shown one of a scene is used, and
// a scene without one has no fog.
class FogSettings : public ComponentOf<FogSettings>, public RenderListed {
public:
    ~FogSettings() override;

    static FogSettings* Current(const Scene& inScene);

    const Vec3& Color() const { return m_color; }
    void SetColor(const Vec3& inColor) { m_color = inColor; }
    float Start() const { return m_start; }
    float End() const { return m_end; }
    // Needs 0 <= start < end; other values are refused with a log line.
    void SetRange(float inStart, float inEnd);

    // 0 at Start() or nearer, 1 at End() or farther.
    float AmountAt(float inDistance) const;

    void OnShow() override;
    void OnHide() override;

private:
    Vec3 m_color{0.78f, 0.88f, 0.97f};
    float m_start = 40.0f;
    float m_end = 160.0f;
};

} // namespace lj
