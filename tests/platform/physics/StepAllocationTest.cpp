/*
 * Proves that a running level makes no heap allocations while it steps and queries. The global new
 * and delete operators and Bullet's allocator are replaced by versions that add to one counter
 * while a flag is up. The test builds a level, makes one uncounted run so that buffers can grow,
 * puts the character back at the start, and repeats the run with the flag up. It also checks that
 * the counted run really met coins and ground, since an idle run would prove nothing.
 */
#include "PhysicsFixture.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every heap allocation of this test program, ours and Bullet's, while counting is on.
namespace {
// Both atomics are constant-initialised, so they are usable even by allocations made while other
// globals are still being set up.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Counted(std::size_t inSize) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would take for failure and throw, so a size of
    // zero asks for one byte.
    return std::malloc(inSize == 0 ? 1 : inSize);
}
void* CountedBullet(size_t inSize) { return Counted(inSize); }
void FreeBullet(void* inPointer) { std::free(inPointer); }

// Bullet's allocator must be switched before Bullet allocates anything.
const bool g_bulletHooked = [] {
    // Runs during the initialisation of globals, before a fixture builds its world.
    btAlignedAllocSetCustom(CountedBullet, FreeBullet);
    return true;
}();
} // namespace

void* operator new(std::size_t inSize) {
    if (void* p = Counted(inSize)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t inSize) { return operator new(inSize); }
// Reports failure by returning null, where the plain form throws.
void* operator new(std::size_t inSize, const std::nothrow_t&) noexcept { return Counted(inSize); }
void* operator new[](std::size_t inSize, const std::nothrow_t&) noexcept { return Counted(inSize); }
// Does its own counting because it does not go through Counted.
void* operator new(std::size_t inSize, std::align_val_t inAlign) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(inAlign);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 64 become 128.
    if (void* p = std::aligned_alloc(align, (inSize + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t inSize, std::align_val_t inAlign) { return operator new(inSize, inAlign); }
// Blocks from malloc and aligned_alloc are both released with free, so every form of delete can do
// the same.
void operator delete(void* inPointer) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer) noexcept { std::free(inPointer); }
void operator delete(void* inPointer, std::size_t) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer, std::size_t) noexcept { std::free(inPointer); }
void operator delete(void* inPointer, std::align_val_t) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer, std::align_val_t) noexcept { std::free(inPointer); }
void operator delete(void* inPointer, std::size_t, std::align_val_t) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer, std::size_t, std::align_val_t) noexcept { std::free(inPointer); }

using namespace lj;

namespace {

// What the character does every step: a ground probe, a headroom cast, and it counts contacts.
class Prober : public ComponentOf<Prober> {
public:
    RigidBody* body = nullptr;
    int triggers = 0;
    int contacts = 0;
    int grounded = 0;
    // Kept between steps so that its capacity is reused; a local vector would allocate on each
    // query.
    std::vector<Collider*> found;

    void OnPhysicsStep() override {
        PhysicsWorld& world = *GetScene().Service<PhysicsWorld>();
        QueryFilter own;
        own.ignoreBody = body;
        RaycastHit hit;
        const Vec3 feet = GetTransform().Position();
        // Starts 0.1 above the feet and ends 0.1 below them; ignoring the character's own body
        // keeps the capsule out of the way.
        if (world.Raycast(feet + Vec3(0, 0.1f, 0), Vec3(0, -1, 0), 0.2f, hit, own)) ++grounded;
        // The result is not used; the cast is here for what it might allocate.
        world.SphereCast(feet + Vec3(0, 0.15f, 0), 0.15f, Vec3(0, 1, 0), 1.6f, hit, {kAllLayers, false, body});
        world.OverlapSphere(feet, 3.0f, found);
    }
    void OnTriggerBegin(Collider&) override { ++triggers; }
    void OnContactBegin(const Contact&) override { ++contacts; }
    void OnContactStay(const Contact&) override { ++contacts; }
};

} // namespace

TEST_F(PhysicsTest, StepsAllocateNothingOnceALevelRuns) {
    ASSERT_TRUE(g_bulletHooked);
    // A top-difficulty level: 200 ledges, each a static box, some coins, the character running.
    for (int i = 0; i < 200; ++i)
        StaticBox("ledge", Vec3(static_cast<float>(i % 20) * 3.0f, -0.5f, static_cast<float>(i / 20) * 3.0f),
                  Vec3(3, 1, 3));
    // The coins stand 3 apart along the row at z = 0, the line the character runs.
    for (int i = 0; i < 20; ++i) StaticBox("coin", Vec3(static_cast<float>(i) * 3.0f, 0.5f, 0), Vec3(0.5f), true);
    SceneObject& player = scene.CreateObject("player");
    RigidBody& body = player.AddComponent<RigidBody>();
    body.SetFreezeRotation(true);
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.SetHeight(1.8f);
    capsule.SetRadius(0.3f);
    capsule.SetCentre(Vec3(0, 0.9f, 0));
    auto& prober = player.AddComponent<Prober>();
    prober.body = &body;
    // Room for the overlap results is made up front, so the counted run need not grow the vector.
    prober.found.reserve(64);
    BodyBox("crate", Vec3(6, 1, 6));

    Step(30); // settle
    // One run along the coins, as root motion would drive it, with the character's queries.
    auto run = [&] {
        prober.triggers = prober.contacts = prober.grounded = 0;
        for (int i = 0; i < 100; ++i) {
            // Only the horizontal speed is forced; the vertical part is kept so that gravity and
            // the ground still decide it.
            body.SetVelocity(Vec3(3, body.Velocity().y, 0));
            // Steps the world directly and calls the probe by hand, so the count covers these two
            // and not a whole scene frame.
            world.StepWorld(scene, 0.02f);
            prober.OnPhysicsStep();
        }
    };
    run(); // the first time through, Bullet's solver and pair buffers grow to what the level needs
    // Back to the start, so the counted run covers the same ground as the first.
    body.Teleport(Vec3(0), IdentityRotation(), RigidBody::TeleportVelocity::Clear);
    // The coin at x = 0 is met again here, before run() clears the tallies.
    Step(5);
    g_allocations = 0;
    g_counting = true;
    run();
    // Lowered before the checks, so that whatever the test framework allocates is not counted.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // 100 steps of 0.02 s at speed 3 cover 6 units: the coins at x = 3 and x = 6 are touched, the
    // one at 9 is not.
    EXPECT_EQ(prober.triggers, 2) << "the run went through the next two coins";
    EXPECT_GT(prober.contacts, 50);
    EXPECT_GT(prober.grounded, 50);
}
