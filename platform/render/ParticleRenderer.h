#pragma once

#include "RenderList.h"
#include "SiblingLookup.h"
#include "Texture.h"
#include "core/Component.h"

#include <memory>

namespace lj {

class ParticleEffect;

// Draws the particles of the ParticleEffect on the same object as camera-facing sprites. Put one
// beside every effect that should be seen (jet flames, pickup bursts, teleport sparkles).
class ParticleRenderer : public ComponentOf<ParticleRenderer>, public RenderListed {
public:
    enum class Blend { Additive, Alpha };

    ~ParticleRenderer() override;

    // The sprite of each particle; null draws the renderer's soft round glow.
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> inTexture) { m_texture = std::move(inTexture); }
    // Additive for fire and sparkles (they brighten what is behind), alpha for smoke and dust.
    Blend GetBlend() const { return m_blend; }
    void SetBlend(Blend inBlend) { m_blend = inBlend; }

    // The ParticleEffect beside this renderer, or null (then nothing is drawn, and the log says so once).
    const ParticleEffect* Effect() const;

    void OnShow() override;
    void OnHide() override;

private:
    std::shared_ptr<Texture> m_texture;
    Blend m_blend = Blend::Additive;
    SiblingLookup<ParticleEffect> m_effect;
};

} // namespace lj
