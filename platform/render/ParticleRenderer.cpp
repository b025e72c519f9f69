/*
 * Lists a particle renderer while it is shown and finds the effect beside it on demand.
 */
#include "ParticleRenderer.h"

#include "RenderList.h"
#include "animation/ParticleEffect.h"

namespace lj {

ParticleRenderer::~ParticleRenderer() { RenderList<ParticleRenderer>::Remove(this); }

const ParticleEffect* ParticleRenderer::Effect() const {
    return m_effect.Find(*this, "ParticleRenderer", "ParticleEffect");
}

void ParticleRenderer::OnShow() {
    // Reset before joining the list, so a renderer walking the list meets a fresh lookup.
    m_effect.Forget();
    RenderList<ParticleRenderer>::Of(GetScene()).Add(this);
}

void ParticleRenderer::OnHide() { RenderList<ParticleRenderer>::Remove(this); }

} // namespace lj
