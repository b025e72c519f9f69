#pragma once

#include "RenderList.h"
#include "SiblingLookup.h"
#include "Texture.h"
#include "core/Component.h"

#include <memory>

namespace lj {

class Trail;

// Draws the Trail on the same object as a ribbon that turns to face the camera, with the trail's
// widths and colours along it.
class TrailRenderer : public ComponentOf<TrailRenderer>, public RenderListed {
public:
    enum class Blend { Additive, Alpha };

    ~TrailRenderer() override;

    // Stretched along the ribbon (u from the newest end to the oldest, v across); null: plain colour.
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> inTexture) { m_texture = std::move(inTexture); }
    Blend GetBlend() const { return m_blend; }
    void SetBlend(Blend inBlend) { m_blend = inBlend; }

    // The Trail beside this renderer, or null (then nothing is drawn, and the log says so once).
    const Trail* GetTrail() const;

    void OnShow() override;
    void OnHide() override;

private:
    std::shared_ptr<Texture> m_texture;
    Blend m_blend = Blend::Alpha;
    SiblingLookup<Trail> m_trail;
};

} // namespace lj
