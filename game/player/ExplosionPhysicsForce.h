#pragma once

#include "core/Component.h"
#include "core/Sequence.h"

#include <vector>

namespace lj {
class Collider;
class RigidBody;
} // namespace lj

// On an effect template: when a copy appears it plays an explosion sound chosen by the displayed
// level and, from displayed level 10 on, pushes the physics bodies around it outward one frame
// later. Its reach and strength grow with the effect's ParticleScaler multiplier.
class ExplosionPhysicsForce : public lj::ComponentOf<ExplosionPhysicsForce> {
public:
    float explosionForce = 4.0f;

    static constexpr int kFirstPushingLevel = 10;

    void OnFirstRun() override;

private:
    lj::Sequence Explode();
    void Push();

    std::vector<lj::Collider*> m_colliders;
    std::vector<lj::RigidBody*> m_bodies;
};
