// Once a level runs, gathering what to draw must not touch the heap.
#include "core/Scene.h"
#include "render/BlobShadow.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because new may be called from several threads. It is constant-initialised, so it already
// counts correctly when other globals allocate before main.
std::atomic<long> g_allocations{0};
}

// Every form of new and delete, so that nothing bypasses the count and every block is freed the
// way it was taken.
namespace {
// malloc may answer a request for zero bytes with null, which TakeOrThrow would take for a lack of
// memory, so at least one byte is asked for.
void* Take(std::size_t inSize) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(inSize == 0 ? 1 : inSize);
}
void* TakeOrThrow(std::size_t inSize) {
    if (void* p = Take(inSize)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t inSize) { return TakeOrThrow(inSize); }
void* operator new[](std::size_t inSize) { return TakeOrThrow(inSize); }
void* operator new(std::size_t inSize, const std::nothrow_t&) noexcept { return Take(inSize); }
void* operator new[](std::size_t inSize, const std::nothrow_t&) noexcept { return Take(inSize); }
void operator delete(void* inPointer) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer) noexcept { std::free(inPointer); }
// The size is of no use here: free needs only the pointer that malloc gave.
void operator delete(void* inPointer, std::size_t) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer, std::size_t) noexcept { std::free(inPointer); }
void operator delete(void* inPointer, const std::nothrow_t&) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer, const std::nothrow_t&) noexcept { std::free(inPointer); }

namespace {

TEST(AllocationTest, RenderingALevelAllocatesNothingAfterTheFirstFrames) {
    lj::NullRenderer renderer;
    lj::Scene scene;
    lj::SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition(lj::Vec3(0.0f, 5.0f, -30.0f));
    cameraObject.AddComponent<lj::Camera>().SetMain(true);
    auto rock = lj::Texture::Solid("Rock", lj::Vec4(0.5f));
    // The ledges form a grid of 20 by 15. Every third one is textured (100 of them) and every
    // fiftieth is half see-through (6 of them), so gathering has to handle several kinds of
    // material.
    for (int i = 0; i < 300; ++i) {
        lj::SceneObject& ledge = scene.CreateObject("Ledge");
        ledge.GetTransform().SetPosition(
            lj::Vec3(static_cast<float>(i % 20) * 3.0f - 30.0f, 0.0f, static_cast<float>(i / 20) * 3.0f));
        lj::MeshRenderer& r = ledge.AddComponent<lj::MeshRenderer>();
        if (i % 3 == 0) r.GetMaterial().SetMainTexture(rock);
        if (i % 50 == 0) r.GetMaterial().SetBaseColor(lj::Vec4(1.0f, 1.0f, 1.0f, 0.5f));
    }
    scene.CreateObject("Player").AddComponent<lj::BlobShadow>();

    // Two frames go uncounted, so that storage which grows on first use can reach its size. The
    // count is read after them, and the ten frames that follow must add nothing to it.
    for (int frame = 0; frame < 2; ++frame) renderer.Render(scene);
    const long before = g_allocations.load();
    for (int frame = 0; frame < 10; ++frame) renderer.Render(scene);
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Guards against an empty success: a renderer that drew nothing would allocate nothing either.
    EXPECT_GT(renderer.LastFrameStats().objectsDrawn, 100);
}

} // namespace
