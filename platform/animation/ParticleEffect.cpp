/*
 * Simulates particles in world space on the CPU, with one call of Animate per frame doing all the
 * work. Play, Stop and the show and hide handlers only change flags, counters and the particle
 * list, so a burst asked for by Play appears at the next Animate. That call ages and moves the
 * particles already out, emits new ones, and last derives every particle's size and colour from
 * its age. The emitter's last position and a fractional emission count carry over between frames,
 * which keeps the emission even at any frame rate.
 */
#include "ParticleEffect.h"

#include "core/CheckedValue.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace lj {

namespace {

constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
constexpr int kMaxCapacity = 4096;

bool IsFinite(const Vec3& inValue) {
    return std::isfinite(inValue.x) && std::isfinite(inValue.y) && std::isfinite(inValue.z);
}
bool IsFinite(const Vec4& inValue) { return IsFinite(Vec3(inValue)) && std::isfinite(inValue.w); }

// Replaces a value that breaks its limit by the default and says so.
void Check(float& ioValue, float inMin, float inMax, float inDefault, const char* inField) {
    ioValue = InRangeOr(ioValue, inMin, inMax, inDefault, inField, "particle effect");
}

} // namespace

ParticleEffect::ParticleEffect() { SetSettings(Settings{}); }

ParticleEffect::ParticleEffect(const Settings& inSettings) { SetSettings(inSettings); }

// The generator starts again from the seed, so a copy draws the sequence the original drew at its
// start. The playing flag and a waiting burst are taken over, but played time, emission debt and
// last position begin afresh.
ParticleEffect::ParticleEffect(const ParticleEffect& inOther)
    : ComponentOf(inOther), m_settings(inOther.m_settings), m_random(inOther.m_settings.seed),
      m_playing(inOther.m_playing), m_pendingBurst(inOther.m_pendingBurst) {
    // A copy starts with no particles of its own, but room for all of them.
    m_particles.reserve(static_cast<size_t>(m_settings.capacity));
}

// Works on a local copy, so m_settings never holds an unchecked value. Particles already out keep
// their velocity and lifetime but take size and colour from the new settings at the next Animate.
// Reseeding restarts the random sequence.
void ParticleEffect::SetSettings(const Settings& inSettings) {
    const Settings defaults;
    Settings s = inSettings;
    s.capacity = ClampedToRange(s.capacity, 1, kMaxCapacity, "capacity", "particle effect");
    if (s.burstCount < 0) {
        Log::Warning("particle effect: burst of {} particles; none is used", s.burstCount);
        s.burstCount = 0;
    }
    constexpr float kHuge = 1e6f;
    Check(s.emissionRate, 0.0f, kHuge, defaults.emissionRate, "emission rate");
    Check(s.duration, 0.0f, kHuge, defaults.duration, "duration");
    // The lower limit keeps age / lifetime in Animate from dividing by zero.
    Check(s.lifetime, 0.001f, kHuge, defaults.lifetime, "lifetime");
    Check(s.speed, -kHuge, kHuge, defaults.speed, "speed");
    Check(s.spreadDegrees, 0.0f, 180.0f, defaults.spreadDegrees, "spread");
    Check(s.startSize, 0.0f, kHuge, defaults.startSize, "start size");
    Check(s.endSize, 0.0f, kHuge, defaults.endSize, "end size");
    Check(s.gravityModifier, -kHuge, kHuge, defaults.gravityModifier, "gravity modifier");
    if (!IsFinite(s.direction) || glm::length(s.direction) < 1e-6f) {
        Log::Warning("particle effect: emission direction is not a usable direction; straight up is used");
        s.direction = defaults.direction;
    }
    // Normalised only after the length test above, since a zero vector would turn into NaN here
    // and spread to every particle.
    s.direction = glm::normalize(s.direction);
    if (!IsFinite(s.startColour) || !IsFinite(s.endColour)) {
        Log::Warning("particle effect: a colour is not a number; white is used");
        s.startColour = defaults.startColour;
        s.endColour = defaults.endColour;
    }
    m_settings = s;
    m_random.seed(s.seed);
    m_particles.reserve(static_cast<size_t>(s.capacity));
    // Cuts from the end of the list, which is not strictly ordered by age because Animate moves
    // the last particle into freed places.
    if (m_particles.size() > static_cast<size_t>(s.capacity)) m_particles.resize(static_cast<size_t>(s.capacity));
}

// The call is noted even when the effect is already playing, so OnShow respects it. Forgetting the
// last position makes emission begin where the object stands now, without a streak from where it
// was before.
void ParticleEffect::Play() {
    m_calledSinceShown = true;
    if (m_playing) return;
    m_playing = true;
    m_playedSeconds = 0.0f;
    m_emitDebt = 0.0f;
    m_pendingBurst = m_settings.burstCount;
    m_hasLastPosition = false;
}

void ParticleEffect::Stop() {
    m_calledSinceShown = true;
    m_playing = false;
    // A Stop that follows Play before the next Animate therefore emits nothing at all.
    m_pendingBurst = 0;
}

void ParticleEffect::Clear() { m_particles.clear(); }

void ParticleEffect::OnShow() {
    if (m_settings.playOnShow && !m_calledSinceShown) Play();
}

void ParticleEffect::OnHide() {
    Clear();
    m_playing = false;
    m_pendingBurst = 0;
    // Lets the next OnShow play the effect again.
    m_calledSinceShown = false;
}

Vec3 ParticleEffect::RandomDirection(const Quat& inRotation) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Uniform over the cap of the cone: cos(theta) uniform between cos(spread) and 1.
    const float cosSpread = std::cos(glm::radians(m_settings.spreadDegrees));
    // A spread of 0 gives exactly 1, straight along the axis; 60 degrees gives 0.5 to 1, and 180
    // gives -1 to 1, the whole sphere.
    const float cosTheta = 1.0f - unit(m_random) * (1.0f - cosSpread);
    // Rounding can push the difference just below 0, where the square root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = unit(m_random) * glm::two_pi<float>();
    const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta); // around +z
    // Turn the cone from +z onto the authored direction, then into the world.
    const Quat toDirection = glm::rotation(Vec3(0.0f, 0.0f, 1.0f), m_settings.direction);
    return inRotation * (toDirection * local);
}

// Particles that find no room are dropped, not put off: the caller has already taken them off its
// count or does so right after.
void ParticleEffect::Emit(int inCount, float inDeltaTime, const Vec3& inFrom, const Vec3& inTo,
                          const Quat& inRotation) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < inCount && m_particles.size() < static_cast<size_t>(m_settings.capacity); ++i) {
        // Spread over the frame and along the way the emitter came, so a fast emitter leaves a
        // streak instead of clumps.
        const float fraction = (static_cast<float>(i) + unit(m_random)) / static_cast<float>(inCount);
        // A particle emitted early in the frame is already older. With two particles, 0.02 s and
        // draws of 0.5, the fractions are 0.25 and 0.75 and the ages 0.015 s and 0.005 s.
        const float age = inDeltaTime * (1.0f - fraction);
        const Vec3 velocity = RandomDirection(inRotation) * m_settings.speed;
        const Vec3 origin = inFrom + (inTo - inFrom) * fraction;
        m_particles.push_back({origin + velocity * age, velocity, age, m_settings.lifetime, m_settings.startSize,
                               m_settings.startColour});
    }
}

void ParticleEffect::Animate(float inDeltaTime) {
    const float dt = std::max(inDeltaTime, 0.0f);
    const Vec3 acceleration = kGravity * m_settings.gravityModifier;
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which costs the same wherever the gap is. The index
            // stays put so that the moved particle is updated in this frame too.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    const Transform& transform = GetTransform();
    const Vec3 position = transform.Position();
    const Vec3 from = m_hasLastPosition ? m_lastPosition : position;
    if (m_playing) {
        const Quat rotation = transform.Rotation();
        if (m_pendingBurst > 0) {
            // A zero time step gives the whole burst age 0 at the object's present position.
            Emit(m_pendingBurst, 0.0f, position, position, rotation);
            m_pendingBurst = 0;
        }
        float emitting = dt;
        // Only the part of the frame that falls within the duration counts: with a duration of 1
        // s, 0.99 s played and a step of 0.02 s, 0.01 s still emits.
        if (m_settings.duration > 0.0f) emitting = std::min(dt, std::max(0.0f, m_settings.duration - m_playedSeconds));
        // At 20 particles per second and 0.016 s frames the debt grows by 0.32 a frame; the fourth
        // reaches 1.28, emits one particle and carries 0.28 on.
        m_emitDebt += m_settings.emissionRate * emitting;
        const int count = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(count);
        if (count > 0) Emit(count, dt, from, position, rotation);
        m_playedSeconds += dt;
        if (m_settings.duration > 0.0f && m_playedSeconds >= m_settings.duration) m_playing = false;
    }
    m_lastPosition = position;
    m_hasLastPosition = true;

    for (Particle& p : m_particles) {
        // Clamped because a frame longer than the lifetime can emit a particle that is already
        // past its end; the next call removes it.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.size = m_settings.startSize + (m_settings.endSize - m_settings.startSize) * t;
        p.colour = m_settings.startColour + (m_settings.endColour - m_settings.startColour) * t;
    }
}

} // namespace lj
