/*
 * Plays its sound at once and, where a push is due, runs Push after the sequence has waited for a
 * later frame. Push finds the colliders in a sphere around the effect, reduces them to distinct
 * bodies and applies one scaled force to each.
 */
#include "ExplosionPhysicsForce.h"

#include "animation/ParticleScaler.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "game/audio/AudioHandler.h"
#include "game/flow/PreferenceManager.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <algorithm>

void ExplosionPhysicsForce::OnFirstRun() { StartSequence(Explode()); }

lj::Sequence ExplosionPhysicsForce::Explode() {
    // Displayed level 9 gets sound 1 and ends here; level 10 gets sound 2 and goes on to push.
    if (PreferenceManager::DisplayLevelNumber() < kFirstPushingLevel) {
        AudioHandler::Instance()->PlaySfx(1);
        co_return;
    }
    AudioHandler::Instance()->PlaySfx(2);
    // A wait begun before the frame's delayed calls can end within the same frame: wait until the
    // frame counter has really moved on.
    const long startedIn = GetScene().Time().frameCount;
    do {
        co_await lj::NextFrame();
    } while (GetScene().Time().frameCount <= startedIn);
    Push();
}

void ExplosionPhysicsForce::Push() {
    const lj::ParticleScaler* scaler = GetComponent<lj::ParticleScaler>();
    if (scaler == nullptr)
        lj::Log::Warning("\"{}\": an explosion without a ParticleScaler pushes at size 1", Owner().Name());
    // A multiplier of 2 gives a radius of 20 and, with the default explosionForce of 4, a force of
    // 8.
    const float m = scaler != nullptr ? scaler->multiplier : 1.0f;
    const float radius = 10.0f * m;
    const lj::Vec3 centre = GetTransform().Position();

    lj::PhysicsWorld* world = GetScene().Service<lj::PhysicsWorld>();
    if (world == nullptr) return;
    m_colliders.reserve(64);
    world->OverlapSphere(centre, radius, m_colliders);
    m_bodies.clear();
    for (lj::Collider* collider : m_colliders) {
        lj::RigidBody* body = collider->AttachedBody();
        // One body can own several colliders in the sphere; listing it once keeps it from being
        // pushed once per collider.
        if (body != nullptr && std::find(m_bodies.begin(), m_bodies.end(), body) == m_bodies.end())
            m_bodies.push_back(body);
    }
    for (lj::RigidBody* body : m_bodies) body->AddExplosionForce(explosionForce * m, centre, radius, 1.0f * m);
}
