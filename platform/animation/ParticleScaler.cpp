/*
 * Multiplies the sizes and speeds of the particle effects on an object and its children once, at
 * creation.
 */
#include "ParticleScaler.h"

#include "ParticleEffect.h"

#include "core/Log.h"
#include "core/SceneObject.h"

#include <cmath>
#include <vector>

namespace lj {

void ParticleScaler::OnCreate() {
    if (!std::isfinite(multiplier) || multiplier < 0.0f) {
        Log::Warning("particle scaler on \"{}\": multiplier {} is not a number of at least 0; 1 is used",
                     Owner().Name(), multiplier);
        multiplier = 1.0f;
    }
    std::vector<ParticleEffect*> effects;
    Owner().GetComponentsInChildren(effects);
    for (ParticleEffect* effect : effects) {
        ParticleEffect::Settings settings = effect->GetSettings();
        settings.startSize *= multiplier;
        settings.endSize *= multiplier;
        // Lifetime stays as authored, so without gravity a doubled speed carries particles twice
        // as far.
        settings.speed *= multiplier;
        effect->SetSettings(settings);
    }
}

} // namespace lj
