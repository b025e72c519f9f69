/*
 * Lists the renderer with its scene while it is shown, and unlists it when hidden or destroyed.
 */
#include "TrailRenderer.h"

#include "RenderList.h"
#include "animation/Trail.h"

namespace lj {

// Covers destruction without a prior OnHide, since OnShow hands the list a raw this pointer.
TrailRenderer::~TrailRenderer() { RenderList<TrailRenderer>::Remove(this); }

const Trail* TrailRenderer::GetTrail() const { return m_trail.Find(*this, "TrailRenderer", "Trail"); }

void TrailRenderer::OnShow() {
    m_trail.Forget();
    RenderList<TrailRenderer>::Of(GetScene()).Add(this);
}

void TrailRenderer::OnHide() { RenderList<TrailRenderer>::Remove(this); }

} // namespace lj
