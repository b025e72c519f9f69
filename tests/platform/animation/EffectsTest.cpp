#include "AnimationFixture.h"
#include "tests/common/AllocationCounter.h"

#include "animation/Animator.h"
#include "animation/CharacterStateMachine.h"
#include "animation/ParticleEffect.h"
#include "animation/ParticleScaler.h"
#include "animation/Trail.h"

#include "core/Log.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lj;

namespace {

// Rate times lifetime is 50 x 0.3 = 15, one below the capacity of 16, so a test can tell a count
// held by the lifetime from one held by the capacity. With playOnShow off, a test has to call Play
// or turn the flag on.
ParticleEffect::Settings Flames() {
    ParticleEffect::Settings s;
    s.capacity = 16;
    s.emissionRate = 50.0f;
    s.lifetime = 0.3f;
    s.speed = 2.0f;
    s.direction = Vec3(0.0f, -1.0f, 0.0f);
    s.startSize = 0.4f;
    s.endSize = 0.0f;
    s.startColour = Vec4(1.0f, 0.8f, 0.2f, 1.0f);
    s.endColour = Vec4(1.0f, 0.0f, 0.0f, 0.0f);
    s.playOnShow = false;
    return s;
}

} // namespace

TEST(ParticleEffect, EmitsAtItsRateWithinItsCapacity) {
    AnimationFixture f;
    auto& effect = f.scene.CreateObject("jet").AddComponent<ParticleEffect>(Flames());
    EXPECT_TRUE(effect.IsStopped()) << "authored not to play on show";
    effect.Play();
    f.scene.AdvanceFrame(0.1f);
    EXPECT_EQ(effect.AliveCount(), 5u) << "50 per second over 0.1 s";
    // Two seconds is far past the 0.3 s lifetime, so births and deaths balance: five new particles
    // a frame, each out for three frames.
    f.Frames(20, 0.1f);
    EXPECT_EQ(effect.AliveCount(), 15u) << "a steady state of rate x lifetime, under the capacity";
    auto settings = Flames();
    // This rate asks for 100 particles in one 0.1 s frame, so only the capacity can hold the count
    // at 16.
    settings.emissionRate = 1000.0f;
    effect.SetSettings(settings);
    f.scene.AdvanceFrame(0.1f);
    EXPECT_EQ(effect.AliveCount(), 16u) << "never above the capacity";
}

TEST(ParticleEffect, ParticlesFlyAlongTheFacingAndChangeOverTheirLife) {
    AnimationFixture f;
    SceneObject& jet = f.scene.CreateObject("jet");
    jet.GetTransform().SetPosition(Vec3(0.0f, 10.0f, 0.0f));
    auto settings = Flames();
    // No spread makes the flight direction exact, and a burst of one with no steady emission makes
    // Particles()[0] the only particle, with a known age.
    settings.spreadDegrees = 0.0f;
    settings.burstCount = 1;
    settings.emissionRate = 0.0f;
    auto& effect = jet.AddComponent<ParticleEffect>(settings);
    effect.Play();
    f.scene.AdvanceFrame(0.0f); // the burst leaves at the emitter
    f.scene.AdvanceFrame(0.15f);
    ASSERT_EQ(effect.AliveCount(), 1u);
    const ParticleEffect::Particle& p = effect.Particles()[0];
    EXPECT_NEAR(p.position.y, 10.0f - 2.0f * 0.15f, 1e-4f);
    // At 0.15 s of a 0.3 s life each value is midway between its start and its end: size 0.4 to 0
    // gives 0.2, alpha 1 to 0 gives 0.5, green 0.8 to 0 gives 0.4.
    EXPECT_NEAR(p.size, 0.2f, 1e-4f) << "halfway through its life";
    EXPECT_NEAR(p.colour.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.colour.g, 0.4f, 1e-4f);
}

TEST(ParticleEffect, StopEndsEmissionAtOnceAndTheLastParticlesDieOut) {
    AnimationFixture f;
    auto& effect = f.scene.CreateObject("jet").AddComponent<ParticleEffect>(Flames());
    effect.Play();
    // These 0.25 s are shorter than one lifetime, so particles are surely still out when Stop is
    // called.
    f.Frames(5, 0.05f);
    const size_t alive = effect.AliveCount();
    ASSERT_GT(alive, 0u);
    effect.Stop();
    EXPECT_TRUE(effect.IsStopped()) << "stopped at once, with particles still out";
    EXPECT_FALSE(effect.IsPlaying());
    f.scene.AdvanceFrame(0.05f);
    EXPECT_GT(effect.AliveCount(), 0u);
    EXPECT_LE(effect.AliveCount(), alive) << "no new particles";
    // With the frame above, 0.35 s have passed since Stop, so even the youngest particle has
    // outlived its 0.3 s.
    f.Frames(6, 0.05f);
    EXPECT_EQ(effect.AliveCount(), 0u) << "all gone after one lifetime";
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying()) << "a stopped effect plays again at once";
}

TEST(ParticleEffect, BurstWithADurationStopsByItself) {
    AnimationFixture f;
    auto settings = Flames();
    settings.burstCount = 10;
    settings.emissionRate = 0.0f;
    settings.duration = 0.2f;
    settings.playOnShow = true;
    auto& effect = f.scene.CreateObject("burst").AddComponent<ParticleEffect>(settings);
    EXPECT_TRUE(effect.IsPlaying()) << "plays when shown";
    f.scene.AdvanceFrame(0.02f);
    EXPECT_EQ(effect.AliveCount(), 10u);
    // The total is now 0.22 s, past the duration of 0.2 s but short of the 0.3 s lifetime, so it
    // is the duration that stops the effect and not the particles running out.
    f.Frames(10, 0.02f);
    EXPECT_TRUE(effect.IsStopped());
}

TEST(ParticleEffect, StopAtItsOwnersCreationWinsOverPlayOnShow) {
    // The character's motor stops the jet flames when it is created, before its child effects are.
    struct StopsFlames : ComponentOf<StopsFlames> {
        ParticleEffect* flames = nullptr;
        void OnCreate() override { flames->Stop(); }
    };
    AnimationFixture f;
    SceneObject* character = nullptr;
    ParticleEffect* flames = nullptr;
    {
        // OnCreate must wait until this scope closes: the flames pointer is filled in only after
        // AddComponent has returned, and an earlier OnCreate would call Stop through null.
        Scene::AuthoringScope authoring(f.scene);
        character = &f.scene.CreateObject("character");
        auto settings = Flames();
        settings.playOnShow = true;
        flames = &f.scene.CreateObject("flames", character).AddComponent<ParticleEffect>(settings);
        character->AddComponent<StopsFlames>().flames = flames;
    }
    // Had playOnShow won, this frame would have brought out five particles.
    f.scene.AdvanceFrame(0.1f);
    EXPECT_TRUE(flames->IsStopped());
    EXPECT_EQ(flames->AliveCount(), 0u);
}

TEST(ParticleEffect, HidingClearsAndShowingPlaysAgain) {
    AnimationFixture f;
    SceneObject& object = f.scene.CreateObject("fx");
    auto settings = Flames();
    settings.playOnShow = true;
    auto& effect = object.AddComponent<ParticleEffect>(settings);
    f.scene.AdvanceFrame(0.1f);
    ASSERT_GT(effect.AliveCount(), 0u);
    // Hiding differs from Stop: the particles are gone at once, with no frame run in between.
    object.SetActive(false);
    EXPECT_EQ(effect.AliveCount(), 0u);
    EXPECT_TRUE(effect.IsStopped());
    object.SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
}

TEST(ParticleEffect, FaultySettingsAreLoggedAndReplaced) {
    LogCapture log;
    ParticleEffect::Settings s;
    s.capacity = 0;
    s.lifetime = -1.0f;
    // NaN compares false with everything, so a plain test for "less than zero" would not catch it.
    s.emissionRate = std::nanf("");
    s.direction = Vec3(0.0f);
    ParticleEffect effect(s);
    EXPECT_EQ(effect.GetSettings().capacity, 1);
    EXPECT_EQ(effect.GetSettings().lifetime, ParticleEffect::Settings{}.lifetime);
    EXPECT_EQ(effect.GetSettings().emissionRate, ParticleEffect::Settings{}.emissionRate);
    EXPECT_EQ(effect.GetSettings().direction, Vec3(0.0f, 1.0f, 0.0f));
    // One line for each of the four bad fields. Capacity becomes 1 and the zero direction becomes
    // straight up, while lifetime and rate go back to their defaults.
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(ParticleScaler, ScalesTheEffectsOfItsTreeOnce) {
    AnimationFixture f;
    SceneObject& root = f.scene.CreateTemplate("pickup burst");
    root.AddComponent<ParticleEffect>(Flames());
    f.scene.CreateObject("sparks", &root).AddComponent<ParticleEffect>(Flames());
    root.AddComponent<ParticleScaler>().multiplier = 2.0f;
    // The scaler acts on the copy, and on the effects of the root and its child alike.
    SceneObject& copy = f.scene.Instantiate(root);
    std::vector<ParticleEffect*> effects;
    copy.GetComponentsInChildren(effects);
    ASSERT_EQ(effects.size(), 2u);
    // Doubling once gives 0.4 to 0.8 and 2 to 4. A second pass over the same effect would show as
    // 1.6 and 8.
    for (ParticleEffect* effect : effects) {
        EXPECT_EQ(effect->GetSettings().startSize, 0.8f);
        EXPECT_EQ(effect->GetSettings().speed, 4.0f);
    }
    EXPECT_EQ(root.GetComponent<ParticleEffect>()->GetSettings().startSize, 0.4f) << "the template stays";
}

TEST(Trail, RecordsWhereItsObjectWasOverItsTimeWindow) {
    AnimationFixture f;
    SceneObject& jet = f.scene.CreateObject("jet");
    Trail::Settings settings;
    settings.time = 0.3f;
    settings.minVertexDistance = 0.05f;
    auto& trail = jet.AddComponent<Trail>(settings);
    // Each step of 0.1 is longer than the minimum distance of 0.05, so no frame's point is skipped
    // for being too close.
    for (int i = 0; i < 10; ++i) {
        jet.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.1f * static_cast<float>(i)));
        f.scene.AdvanceFrame(0.05f);
    }
    // Points older than 0.3 s are gone; the newest is the object itself.
    ASSERT_EQ(trail.PointCount(), 7u);
    // Index 0 is the oldest point. The 0.3 s window spans six frames of 0.05 s, so it reaches from
    // z = 0.9 back six steps to 0.3, which makes seven points with both ends counted.
    EXPECT_NEAR(trail.PointAt(0).position.z, 0.3f, 1e-5f);
    EXPECT_NEAR(trail.PointAt(6).position.z, 0.9f, 1e-5f);
    EXPECT_EQ(trail.PointAt(6).age, 0.0f);
    EXPECT_NEAR(trail.WidthAt(6), settings.startWidth, 1e-6f);
    EXPECT_LT(trail.WidthAt(0), trail.WidthAt(6));

    // Standing still adds nothing: the old points run out.
    f.Frames(10, 0.05f);
    // Ten frames last 0.5 s, longer than the window. The test allows up to two remaining points
    // and does not fix the exact number.
    EXPECT_LE(trail.PointCount(), 2u);
}

TEST(Trail, FlattenedObjectDrawsNoWidthAndHidingForgetsThePoints) {
    AnimationFixture f;
    SceneObject& jet = f.scene.CreateObject("jet");
    auto& trail = jet.AddComponent<Trail>();
    for (int i = 0; i < 3; ++i) {
        jet.GetTransform().SetPosition(Vec3(static_cast<float>(i), 0.0f, 0.0f));
        f.scene.AdvanceFrame(0.02f);
    }
    // Only y is flattened, and that alone takes the width to zero, even at the newest point.
    jet.GetTransform().SetLocalScale(Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(trail.WidthAt(trail.PointCount() - 1), 0.0f);
    jet.SetActive(false);
    EXPECT_EQ(trail.PointCount(), 0u);
    // Moved while hidden: had the old points been kept, the trail would stretch from x = 2 to x =
    // 50.
    jet.GetTransform().SetPosition(Vec3(50.0f, 0.0f, 0.0f));
    jet.SetActive(true);
    f.scene.AdvanceFrame(0.02f);
    ASSERT_EQ(trail.PointCount(), 1u) << "no line drawn from where the object was hidden";
    EXPECT_EQ(trail.PointAt(0).position.x, 50.0f);
}

TEST(Trail, FullRingDropsTheOldestPoint) {
    AnimationFixture f;
    SceneObject& jet = f.scene.CreateObject("jet");
    Trail::Settings settings;
    // A long time window and no minimum distance leave the capacity as the only limit. Nine points
    // at x = 0 to 8 go in, and the last four, 5 to 8, remain.
    settings.capacity = 4;
    settings.time = 10.0f;
    settings.minVertexDistance = 0.0f;
    auto& trail = jet.AddComponent<Trail>(settings);
    for (int i = 0; i < 9; ++i) {
        jet.GetTransform().SetPosition(Vec3(static_cast<float>(i), 0.0f, 0.0f));
        f.scene.AdvanceFrame(0.02f);
    }
    ASSERT_EQ(trail.PointCount(), 4u);
    EXPECT_EQ(trail.PointAt(0).position.x, 5.0f);
    EXPECT_EQ(trail.PointAt(3).position.x, 8.0f);
}

TEST(AnimationSystem, TemplatesWaitAndCopiesJoin) {
    AnimationFixture f;
    SceneObject& prefab = f.scene.CreateTemplate("effect");
    prefab.AddComponent<ParticleEffect>(Flames());
    prefab.AddComponent<Animator>(BuildMenuPoseController());
    // Components on a template do not join the system. In the copy below the effect and the
    // animator count as one member each, hence two.
    EXPECT_EQ(f.animation.MemberCount(), 0u);
    SceneObject& copy = f.scene.Instantiate(prefab);
    EXPECT_EQ(f.animation.MemberCount(), 2u);
    f.scene.Remove(copy);
    // The count is read after a frame has run, so the test does not say that members leave during
    // Remove itself.
    f.scene.AdvanceFrame(0.02f);
    EXPECT_EQ(f.animation.MemberCount(), 0u);
}

TEST(AnimationSystem, MissingServiceIsLoggedAndNothingRuns) {
    LogCapture log;
    // A bare Scene instead of the fixture, so no AnimationSystem has been set. With one, the 0.1 s
    // frame would give five particles.
    Scene scene;
    auto& effect = scene.CreateObject("fx").AddComponent<ParticleEffect>(Flames());
    effect.Play();
    scene.AdvanceFrame(0.1f);
    EXPECT_EQ(effect.AliveCount(), 0u);
    EXPECT_TRUE(log.Contains("no AnimationSystem service"));
}

TEST(AnimationSystem, SystemMayGoBeforeTheScene) {
    auto scene = std::make_unique<Scene>();
    {
        AnimationSystem animation;
        scene->SetService<AnimationSystem>(&animation);
        scene->CreateObject("a").AddComponent<Animator>(BuildCharacterController());
        scene->CreateObject("b").AddComponent<Trail>();
        // The scene outlives this block, so its pointer to the system is cleared while the system
        // still exists. The components are still alive when the system is destroyed.
        scene->SetService<AnimationSystem>(nullptr);
    }
    scene.reset(); // the components must not call into the freed system (ASan watches)
    SUCCEED();
}

TEST(AnimationSystem, FramesDoNotAllocate) {
    AnimationFixture f;
    SceneObject& character = f.scene.CreateObject("character");
    auto& animator = character.AddComponent<Animator>(BuildCharacterController());
    auto& flames = f.scene.CreateObject("flames", &character).AddComponent<ParticleEffect>(Flames());
    f.scene.CreateObject("trail", &character).AddComponent<Trail>();
    flames.Play();
    // Warm-up frames run before the counter is made, so that what is set up on first use is not
    // counted.
    f.Frames(3, 0.02f);
    AllocationCounter counter;
    for (int i = 0; i < 200; ++i) {
        animator.SetFloat("Forward", 1.0f, 0.1f, 0.02f);
        // OnGround flips every 20 frames, and the flames stop at 0, 30, 60 and play at 15, 45, 75,
        // so the count covers state changes and restarts as well as steady frames.
        animator.SetBool("OnGround", (i / 20) % 2 == 0);
        if (i % 30 == 0) flames.Stop();
        if (i % 30 == 15) flames.Play();
        f.scene.AdvanceFrame(0.02f);
    }
    EXPECT_EQ(counter.Count(), 0u);
}
