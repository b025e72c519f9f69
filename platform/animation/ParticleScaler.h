#pragma once

#include "core/Component.h"

namespace lj {

// Scales the particle effects of its object and of its children by one factor, so one effect
// template can be authored once and placed at several sizes. The factor is read by game code too
// (an explosion's reach grows with it), hence its plain public name.
//
// The scaling happens once, when the object is first created in the scene, before any particle of
// it is emitted: sizes and speeds are multiplied by `multiplier`. Change it before that.
class ParticleScaler final : public ComponentOf<ParticleScaler> {
public:
    float multiplier = 1.0f;

    void OnCreate() override;
};

} // namespace lj
