/*
 * Guards the fill amount: 1.5 becomes 1, while NaN is refused beforehand because std::clamp would
 * let it through.
 */
#include "Image.h"

#include "core/Log.h"
#include "core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace lj {

void Image::SetFillAmount(float inAmount) {
    if (std::isnan(inAmount)) {
        Log::Warning("image \"{}\": fill amount that is not a number refused, keeping {}", Owner().Name(),
                     m_fillAmount);
        return;
    }
    m_fillAmount = std::clamp(inAmount, 0.0f, 1.0f);
}

} // namespace lj
