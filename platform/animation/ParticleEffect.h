#pragma once

#include "AnimatedComponent.h"

#include "core/Math.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace lj {

// A CPU particle effect (jet flames, the box-pickup burst): particles leave the object's world
// position along a cone around its facing direction and live out their lifetime in world space,
// growing or shrinking and changing colour as they age. Updated in the animation phase; a renderer
// reads Particles() (world positions, sizes, colours) afterwards, in the same frame.
//
// Play starts emitting (a burst at once, then a steady rate); Stop ends emission at once:
// IsStopped() is true from that moment, and the particles already out keep flying until they die
// (AliveCount() says how many are left). Hiding the object clears its particles; showing it plays
// the effect again when Settings::playOnShow is set, unless Play or Stop was called meanwhile, so
// a component that stops the effect at its own creation wins over playOnShow.
//
// The particle count never exceeds Settings::capacity and nothing is allocated after SetSettings.
// Particles draw from a random generator of their own, so effects never disturb the game's draws.
class ParticleEffect final : public ComponentOf<ParticleEffect, AnimatedComponent> {
public:
    struct Settings {
        int capacity = 64;                        // most particles alive at once, 1..4096
        float emissionRate = 20.0f;               // particles per second while playing
        int burstCount = 0;                       // particles emitted at once when Play starts
        float duration = 0.0f;                    // seconds of emission after Play; 0: until Stop
        float lifetime = 1.0f;                    // seconds each particle lives
        float speed = 1.0f;                       // world units per second when emitted
        float spreadDegrees = 15.0f;              // half-angle of the emission cone, 0..180
        Vec3 direction{0.0f, 1.0f, 0.0f};         // emission direction in the object's own frame
        float startSize = 0.2f;                   // world units, at birth
        float endSize = 0.0f;                     // world units, at death
        Vec4 startColour{1.0f, 1.0f, 1.0f, 1.0f}; // RGBA, 0..1
        Vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
        float gravityModifier = 0.0f; // multiples of the scene's gravity (0, -9.81, 0)
        bool playOnShow = true;
        uint32_t seed = 1;
    };
    struct Particle {
        Vec3 position; // world units
        Vec3 velocity; // world units per second
        float age;     // seconds
        float lifetime;
        float size; // world units
        Vec4 colour;
    };

    ParticleEffect();
    explicit ParticleEffect(const Settings& inSettings);
    ParticleEffect(const ParticleEffect& inOther);

    // Checks inSettings (faults logged and replaced by sound values) and makes room for capacity
    // particles; alive particles beyond a smaller capacity are dropped.
    void SetSettings(const Settings& inSettings);
    const Settings& GetSettings() const { return m_settings; }

    // Starts emitting; does nothing while already playing.
    void Play();
    // Ends emission now; particles already out live on.
    void Stop();
    // Drops every particle now.
    void Clear();
    bool IsPlaying() const { return m_playing; }
    bool IsStopped() const { return !m_playing; }
    size_t AliveCount() const { return m_particles.size(); }

    // Valid until the next animation phase.
    std::span<const Particle> Particles() const { return m_particles; }

    void OnShow() override;
    void OnHide() override;

private:
    int AnimationPhase() const override { return 1; }
    void Animate(float inDeltaTime) override;
    void Emit(int inCount, float inDeltaTime, const Vec3& inFrom, const Vec3& inTo, const Quat& inRotation);
    Vec3 RandomDirection(const Quat& inRotation);

    Settings m_settings;
    std::vector<Particle> m_particles;
    std::minstd_rand m_random;
    bool m_playing = false;
    bool m_calledSinceShown = false;
    int m_pendingBurst = 0;
    float m_playedSeconds = 0.0f;
    float m_emitDebt = 0.0f; // fractional particles carried to the next frame
    bool m_hasLastPosition = false;
    Vec3 m_lastPosition{0.0f};
};

} // namespace lj
