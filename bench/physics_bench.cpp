// What the physics world costs a level: pooling 200 static ledges in and out between levels (our
// path, and two ways of doing it in raw Bullet), and one physics step of a running level, with or
// without a pool of hidden ledges beside it.
#include "core/Log.h"
#include "core/Scene.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLedges = 200;

lj::Vec3 LedgePlace(int inIndex, float inShift) {
    return lj::Vec3(static_cast<float>(inIndex % 20) * 4.0f + inShift, -0.5f, static_cast<float>(inIndex / 20) * 4.0f);
}

struct Level {
    lj::Scene scene;
    lj::PhysicsWorld world;
    lj::SceneObject* ledgeTemplate = nullptr;
    std::vector<lj::SceneObject*> ledges;
    lj::RigidBody* player = nullptr;

    // inPooled more ledges wait hidden in the pool, as after a bigger level.
    explicit Level(int inPooled = 0) {
        lj::Log::SetQuiet(true);
        scene.AddSystem(world);
        scene.SetService<lj::PhysicsWorld>(&world);
        ledgeTemplate = &scene.CreateTemplate("ledge");
        ledgeTemplate->AddComponent<lj::BoxCollider>().SetSize(lj::Vec3(3, 1, 3));
        std::vector<lj::SceneObject*> pooled;
        for (int i = 0; i < inPooled; ++i)
            pooled.push_back(&scene.Pool().Obtain(*ledgeTemplate, LedgePlace(i, 0.5f), lj::IdentityRotation()));
        for (int i = 0; i < kLedges; ++i)
            ledges.push_back(&scene.Pool().Obtain(*ledgeTemplate, LedgePlace(i, 0), lj::IdentityRotation()));
        for (lj::SceneObject* ledge : pooled) scene.Pool().Release(*ledge);
        lj::SceneObject& character = scene.CreateObject("player");
        player = &character.AddComponent<lj::RigidBody>();
        player->SetFreezeRotation(true);
        auto& capsule = character.AddComponent<lj::CapsuleCollider>();
        capsule.SetHeight(1.8f);
        capsule.SetCentre(lj::Vec3(0, 0.9f, 0));
        for (int i = 0; i < 50; ++i) scene.AdvanceFrame(0.02f);
    }
};

// Our path: the level generator releases every ledge to the pool and obtains them elsewhere. With
// steps: 1, the level then runs a step, as the game does between two levels.
void PoolCycleThroughComponents(benchmark::State& ioState) {
    Level level;
    const bool step = ioState.range(0) != 0;
    float shift = 0.0f;
    for (auto _ : ioState) {
        for (lj::SceneObject* ledge : level.ledges) level.scene.Pool().Release(*ledge);
        shift = shift == 0.0f ? 1.0f : 0.0f;
        for (int i = 0; i < kLedges; ++i)
            level.ledges[static_cast<size_t>(i)] =
                &level.scene.Pool().Obtain(*level.ledgeTemplate, LedgePlace(i, shift), lj::IdentityRotation());
        if (step) level.world.StepWorld(level.scene, 0.02f);
    }
    ioState.SetItemsProcessed(ioState.iterations() * kLedges);
}
BENCHMARK(PoolCycleThroughComponents)->ArgName("steps")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape ledgeShape{btVector3(1.5f, 0.5f, 1.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> ledges;
    btCapsuleShape capsule{0.5f, 0.8f};
    std::unique_ptr<btRigidBody> player;

    RawWorld() {
        for (int i = 0; i < kLedges; ++i) {
            auto ledge = std::make_unique<btCollisionObject>();
            ledge->setCollisionShape(&ledgeShape);
            ledge->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            const lj::Vec3 p = LedgePlace(i, 0);
            ledge->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(ledge.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            ledges.push_back(std::move(ledge));
        }
        btVector3 inertia;
        capsule.calculateLocalInertia(1, inertia);
        player = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &capsule, inertia));
        player->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)));
        world.addRigidBody(player.get());
        for (int i = 0; i < 50; ++i) world.stepSimulation(0.02f, 0);
    }
    void Place(btCollisionObject& ioLedge, int inIndex, float inShift) {
        const lj::Vec3 p = LedgePlace(inIndex, inShift);
        ioLedge.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }
};

// Hidden ledges leave the broadphase and come back.
void BulletRemoveAndAdd(benchmark::State& ioState) {
    RawWorld raw;
    float shift = 0.0f;
    for (auto _ : ioState) {
        for (auto& ledge : raw.ledges) raw.world.removeCollisionObject(ledge.get());
        shift = shift == 0.0f ? 1.0f : 0.0f;
        for (int i = 0; i < kLedges; ++i) {
            btCollisionObject& ledge = *raw.ledges[static_cast<size_t>(i)];
            raw.Place(ledge, i, shift);
            raw.world.addCollisionObject(&ledge, btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        raw.world.stepSimulation(0.02f, 0);
    }
    ioState.SetItemsProcessed(ioState.iterations() * kLedges);
}
BENCHMARK(BulletRemoveAndAdd)->Unit(benchmark::kMicrosecond);

// Hidden ledges stay in the broadphase with their filtering switched off; shown again, the proxy
// is moved so that the broadphase looks for its pairs.
void BulletFilterSwitch(benchmark::State& ioState) {
    RawWorld raw;
    btOverlappingPairCache& pairs = *raw.world.getPairCache();
    float shift = 0.0f;
    for (auto _ : ioState) {
        for (auto& ledge : raw.ledges) {
            btBroadphaseProxy& proxy = *ledge->getBroadphaseHandle();
            proxy.m_collisionFilterGroup = 0;
            proxy.m_collisionFilterMask = 0;
            pairs.cleanProxyFromPairs(&proxy, &raw.dispatcher);
        }
        shift = shift == 0.0f ? 1.0f : 0.0f;
        for (int i = 0; i < kLedges; ++i) {
            btCollisionObject& ledge = *raw.ledges[static_cast<size_t>(i)];
            btBroadphaseProxy& proxy = *ledge.getBroadphaseHandle();
            proxy.m_collisionFilterGroup = btBroadphaseProxy::StaticFilter;
            proxy.m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
            raw.Place(ledge, i, shift);
            raw.world.updateSingleAabb(&ledge);
        }
        raw.world.stepSimulation(0.02f, 0);
    }
    ioState.SetItemsProcessed(ioState.iterations() * kLedges);
}
BENCHMARK(BulletFilterSwitch)->Unit(benchmark::kMicrosecond);

// One physics step of a level of 200 ledges with the character running across it; pooled: that
// many hidden ledges wait in the pool meanwhile.
void StepRunningLevel(benchmark::State& ioState) {
    Level level(static_cast<int>(ioState.range(0)));
    for (auto _ : ioState) {
        level.player->SetVelocity(lj::Vec3(0.5f, level.player->Velocity().y, 0.0f));
        level.world.StepWorld(level.scene, 0.02f);
    }
}
BENCHMARK(StepRunningLevel)->ArgName("pooled")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
