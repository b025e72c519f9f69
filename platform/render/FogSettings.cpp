/*
 * Provides a scene's distance fog: the first running component in the scene's render list is the
 * current one, and its range yields a linear fog amount.
 */
#include "FogSettings.h"

#include "RenderList.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

#include <algorithm>

namespace lj {

FogSettings::~FogSettings() { RenderList<FogSettings>::Remove(this); }

FogSettings* FogSettings::Current(const Scene& inScene) {
    for (FogSettings* fog : RenderList<FogSettings>::ItemsIn(inScene))
        if (fog->IsRunning()) return fog;
    return nullptr;
}

void FogSettings::SetRange(float inStart, float inEnd) {
    if (!(inStart >= 0.0f) || !(inEnd > inStart)) {
        Log::Warning("Fog: range {}..{} needs 0 <= start < end, keeping {}..{}", inStart, inEnd, m_start, m_end);
        return;
    }
    m_start = inStart;
    m_end = inEnd;
}

float FogSettings::AmountAt(float inDistance) const {
    // SetRange keeps the end above the start, so the divisor stays positive. With the range
    // 40..160, a distance of 100 gives 60 / 120 = 0.5.
    return std::clamp((inDistance - m_start) / (m_end - m_start), 0.0f, 1.0f);
}

void FogSettings::OnShow() { RenderList<FogSettings>::Of(GetScene()).Add(this); }

void FogSettings::OnHide() { RenderList<FogSettings>::Remove(this); }

} // namespace lj
