/*
 * Guards the canvas's settings and turns a screen size into pixels per canvas unit. Values that
 * would break the scale are refused or replaced on entry, so ScaleFactor can divide by them.
 * Changes that affect stacking, and the canvas's creation, are passed on to the UiSystem.
 */
#include "Canvas.h"

#include "UiSystem.h"
#include "core/Log.h"
#include "core/Scene.h"

#include <algorithm>
#include <cmath>

namespace lj {

void Canvas::SetReferenceResolution(const Vec2& inResolution) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(inResolution.x > 0.0f && inResolution.y > 0.0f)) {
        Log::Warning("canvas \"{}\": reference resolution {}x{} refused, keeping {}x{}", Owner().Name(), inResolution.x,
                     inResolution.y, m_referenceResolution.x, m_referenceResolution.y);
        return;
    }
    m_referenceResolution = inResolution;
}

void Canvas::SetMatchWidthOrHeight(float inMatch) {
    m_match = std::isnan(inMatch) ? 0.5f : std::clamp(inMatch, 0.0f, 1.0f);
}

void Canvas::SetSortOrder(int inOrder) {
    m_sortOrder = inOrder;
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->CanvasOrderChanged();
}

void Canvas::SetOverrideSorting(bool inOverride) {
    m_overrideSorting = inOverride;
    if (UiSystem* ui = GetScene().Service<UiSystem>()) ui->CanvasOrderChanged();
}

// The touch floor raises the factor first and the short side limit lowers it last, so the limit
// wins: 720 pixels with a minimum of 900 units gives at most 0.8.
float Canvas::ScaleFactor(const Vec2& inScreenSize) const {
    // At least one pixel a side, so log2 never sees 0.
    const Vec2 screen = glm::max(inScreenSize, Vec2(1.0f));
    float factor = 1.0f;
    if (m_matchShortSide) {
        factor = std::min(screen.x, screen.y) / std::min(m_referenceResolution.x, m_referenceResolution.y);
    } else {
        // Blending in log space keeps a screen twice as wide and half as tall at scale 1 when
        // matching halfway, instead of favouring the side that grew.
        const float widthLog = std::log2(screen.x / m_referenceResolution.x);
        const float heightLog = std::log2(screen.y / m_referenceResolution.y);
        factor = std::exp2(widthLog + (heightLog - widthLog) * m_match);
    }
    if (m_smallestTouchUnits > 0.0f)
        if (const UiSystem* ui = GetScene().Service<UiSystem>())
            factor = std::max(factor, ui->MinTouchPixelsOn(screen) / m_smallestTouchUnits);
    if (m_minShortSideUnits > 0.0f) factor = std::min(factor, std::min(screen.x, screen.y) / m_minShortSideUnits);
    return factor;
}

void Canvas::OnCreate() {
    if (UiSystem* ui = GetScene().Service<UiSystem>()) {
        ui->AddCanvas(*this);
        return;
    }
    Log::Warning("canvas \"{}\" created without a UiSystem service: it is neither drawn nor touched", Owner().Name());
}

} // namespace lj
