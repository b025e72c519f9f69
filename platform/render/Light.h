#pragma once

#include "RenderList.h"
#include "core/Component.h"
#include "core/Math.h"

namespace lj {

class Scene;

// The sun: a directional light shining along its object's forward (+z), plus the ambient light
// that fills the shade, brighter from above (sky) than from below (ground).
// The renderer uses the first shown light of a scene; without one it uses a soft default.
class Light : public ComponentOf<Light>, public RenderListed {
public:
    ~Light() override;

    static Light* Main(const Scene& inScene);

    // RGB in 0..1; intensity multiplies it.
    const Vec3& Color() const { return m_color; }
    void SetColor(const Vec3& inColor) { m_color = inColor; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float inIntensity) { m_intensity = inIntensity < 0.0f ? 0.0f : inIntensity; }

    const Vec3& AmbientSky() const { return m_ambientSky; }
    const Vec3& AmbientGround() const { return m_ambientGround; }
    void SetAmbient(const Vec3& inFromSky, const Vec3& inFromGround) {
        m_ambientSky = inFromSky;
        m_ambientGround = inFromGround;
    }

    // The unit direction the light travels, in world space.
    Vec3 Direction() const;

    void OnShow() override;
    void OnHide() override;

private:
    Vec3 m_color{1.0f, 0.96f, 0.88f};
    float m_intensity = 1.05f;
    Vec3 m_ambientSky{0.52f, 0.60f, 0.74f};
    Vec3 m_ambientGround{0.47f, 0.44f, 0.41f};
};

} // namespace lj
