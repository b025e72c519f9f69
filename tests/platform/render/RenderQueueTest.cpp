// What a camera gathers to draw, checked without a window through the null renderer.
#include "render/RenderQueue.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "render/BlobShadow.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lj::Vec3;

// Builds small scenes around one main camera and checks which renderers end up in the draw list,
// in what order and with which flags. The fixture attaches the null renderer to the scene and puts
// the camera at z = -10, looking along +z. Tests add cubes, then either advance a whole frame and
// read the renderer's counts, or call Build on a queue of their own and inspect its items. Later
// changes to the scene show up only after another Build. The camera tests at the end use their own
// scenes and check projection and rejected settings.
class RenderQueueTest : public ::testing::Test {
protected:
    RenderQueueTest() {
        renderer.Attach(scene);
        cameraObject = &scene.CreateObject("Camera");
        cameraObject->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
        camera = &cameraObject->AddComponent<lj::Camera>();
        camera->SetMain(true);
    }

    // The object stays owned by the scene and can be reached through Owner() on the returned
    // renderer. A colour with alpha below 1 makes the cube transparent and so moves it to the
    // other part of the queue.
    lj::MeshRenderer& AddCube(const char* inName, const Vec3& inPosition, const lj::Vec4& inColor = lj::Vec4(1.0f)) {
        lj::SceneObject& object = scene.CreateObject(inName);
        object.GetTransform().SetPosition(inPosition);
        return object.AddComponent<lj::MeshRenderer>(lj::PrimitiveMesh::Cube, lj::Material(inColor));
    }

    // Members are destroyed in reverse order, so the scene goes first while the renderer attached
    // to it still exists. Swapping the two would turn that round.
    lj::NullRenderer renderer;
    lj::Scene scene;
    // Both point at things the scene owns; they are not to be used once the camera object has been
    // removed.
    lj::SceneObject* cameraObject = nullptr;
    lj::Camera* camera = nullptr;
};

TEST_F(RenderQueueTest, NullRendererRunsAFrameAndCountsWhatWouldBeDrawn) {
    AddCube("InFront", Vec3(0.0f));
    // The camera stands at z = -10, so z = -20 is behind it. The next cube is level with the
    // target but 200 units to the side.
    AddCube("Behind", Vec3(0.0f, 0.0f, -20.0f));
    AddCube("FarLeft", Vec3(-200.0f, 0.0f, 0.0f));
    lj::MeshRenderer& hidden = AddCube("Invisible", Vec3(1.0f, 0.0f, 0.0f));
    hidden.SetVisible(false);
    scene.CreateObject("Shadowed").AddComponent<lj::BlobShadow>();

    // Advancing the scene is what makes the attached renderer run its frame; there is no separate
    // draw call.
    scene.AdvanceFrame(0.02f);

    const lj::RenderStats& stats = renderer.LastFrameStats();
    EXPECT_EQ(stats.frames, 1);
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.objectsDrawn, 1);
    // The invisible cube counts neither as drawn nor as culled, so four cubes give 1 + 2.
    EXPECT_EQ(stats.objectsCulled, 2);
    EXPECT_EQ(stats.blobShadows, 1);
    lj::LogCapture log;
    EXPECT_FALSE(renderer.SaveScreenshot("nothing.png"));
    EXPECT_TRUE(log.Contains("nothing.png"));
}

TEST_F(RenderQueueTest, HiddenObjectsDisabledRenderersAndMaskedLayersAreSkipped) {
    lj::MeshRenderer& onLayer3 = AddCube("Layer3", Vec3(0.0f));
    onLayer3.SetLayer(3);
    lj::MeshRenderer& disabled = AddCube("Disabled", Vec3(0.5f, 0.0f, 0.0f));
    disabled.SetEnabled(false);
    lj::MeshRenderer& parented = AddCube("Child", Vec3(-0.5f, 0.0f, 0.0f));
    lj::SceneObject& parent = scene.CreateObject("Parent");
    parented.GetTransform().SetParent(&parent.GetTransform());

    lj::RenderQueue queue;
    queue.Build(scene, *camera, 16.0f / 9.0f);
    EXPECT_EQ(queue.Items().size(), 2u); // layer 3 and the child

    // Clears bit 3 and leaves the other 31 layers on, which drops the first cube. The child is
    // dropped for another reason, its inactive parent.
    camera->SetCullingMask(~(1u << 3));
    parent.SetActive(false);
    queue.Build(scene, *camera, 16.0f / 9.0f);
    EXPECT_TRUE(queue.Items().empty());

    parent.SetActive(true);
    queue.Build(scene, *camera, 16.0f / 9.0f);
    // The mask is still in place, so turning the parent back on returns the child alone.
    ASSERT_EQ(queue.Items().size(), 1u);
    EXPECT_EQ(queue.Items()[0].renderer, &parented);
}

TEST_F(RenderQueueTest, ScaledObjectsAtTheEdgeOfTheViewAreKept) {
    // Its centre is outside the view, but a wide ledge still reaches into it.
    lj::MeshRenderer& wide = AddCube("Wide", Vec3(12.0f, 0.0f, 0.0f));
    // With a 60 degree view the centre lies 12 * cos 30 - 10 * sin 30, about 5.4 units, outside
    // the side plane. An unscaled unit cube reaches only about 0.87 from its centre, so this one
    // is kept only if the bound grows with the scale.
    wide.GetTransform().SetLocalScale(Vec3(10.0f, 1.0f, 1.0f));
    lj::RenderQueue queue;
    queue.Build(scene, *camera, 1.0f);
    EXPECT_EQ(queue.Items().size(), 1u);
    EXPECT_EQ(queue.CulledCount(), 0);
}

TEST_F(RenderQueueTest, OpaqueItemsAreGroupedByStateAndTransparentOnesFollowFarthestFirst) {
    auto rock = lj::Texture::Solid("Rock", lj::Vec4(0.5f));
    auto wood = lj::Texture::Solid("Wood", lj::Vec4(0.7f));
    // Textures alternate both in creation order and in depth, so either order would give six
    // batches. Only sorting by state brings the three rocks and the three woods together.
    for (int i = 0; i < 6; ++i) {
        lj::MeshRenderer& r = AddCube("Cube", Vec3(static_cast<float>(i % 3), 0.0f, static_cast<float>(i)),
                                      lj::Vec4(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f));
        r.GetMaterial().SetMainTexture(i % 2 == 0 ? rock : wood);
    }
    // The near pane is created first, so keeping creation order would fail the depth check at the
    // end.
    AddCube("GlassNear", Vec3(0.0f, 1.0f, 1.0f), lj::Vec4(1.0f, 1.0f, 1.0f, 0.5f));
    AddCube("GlassFar", Vec3(0.0f, 1.0f, 8.0f), lj::Vec4(1.0f, 1.0f, 1.0f, 0.5f));

    lj::RenderQueue queue;
    queue.Build(scene, *camera, 1.0f);
    const auto& items = queue.Items();
    ASSERT_EQ(items.size(), 8u);
    // Opaque items take places 0 to 5, and this index is where the transparent ones begin.
    ASSERT_EQ(queue.FirstTransparent(), 6u);

    // Colours differ per cube but ride along per instance: two textures make exactly two batches.
    int batches = 1;
    for (size_t i = 1; i < queue.FirstTransparent(); ++i)
        if (!lj::SameBatch(items[i - 1], items[i])) ++batches;
    EXPECT_EQ(batches, 2);
    // Depths are 18 and 11. Blending needs what lies behind to be drawn already, so the larger one
    // comes first.
    EXPECT_GT(items[6].viewDepth, items[7].viewDepth);
}

TEST_F(RenderQueueTest, WhatABlobShadowCanFallOnIsFlaggedAndDrawnFirstInItsGroup) {
    lj::SceneObject& player = scene.CreateObject("Player");
    player.GetTransform().SetPosition(Vec3(5.0f, 1.5f, 10.0f));
    player.AddComponent<lj::BlobShadow>().SetRadius(0.6f);
    // At depth 5 against 20 for the others it would lead a purely front-to-back order, which makes
    // the last check meaningful.
    AddCube("Near", Vec3(0.0f, 0.0f, -5.0f));   // closer to the camera, far from the blob
    AddCube("Below", Vec3(5.0f, 0.0f, 10.0f));  // under the blob
    AddCube("Above", Vec3(5.0f, 4.0f, 10.0f));  // over it: nothing falls upward
    AddCube("Aside", Vec3(10.0f, 0.0f, 10.0f)); // beside it

    lj::RenderQueue queue;
    queue.Build(scene, *camera, 1.0f);
    // The player has a shadow but no mesh, so it adds no item.
    ASSERT_EQ(queue.Items().size(), 4u);
    auto underBlob = [&](const char* inName) {
        for (const lj::DrawItem& item : queue.Items())
            if (item.renderer->Owner().Name() == inName) return (item.flags & lj::DrawItem::kUnderBlob) != 0;
        // A cube missing from the queue is reported here; the plain false would otherwise satisfy
        // the EXPECT_FALSE checks.
        ADD_FAILURE() << inName << " was not drawn";
        return false;
    };
    EXPECT_TRUE(underBlob("Below"));
    EXPECT_FALSE(underBlob("Near"));
    EXPECT_FALSE(underBlob("Above"));
    EXPECT_FALSE(underBlob("Aside"));
    // It stands near the player, in front of most of the view: first, so the depth test can
    // skip what it hides.
    EXPECT_EQ(queue.Items().front().renderer->Owner().Name(), "Below");
}

TEST_F(RenderQueueTest, MainCameraIsTheShownOneOfThisScene) {
    EXPECT_EQ(lj::Camera::Main(scene), camera);
    // The main camera is looked up per scene: this empty one must not find the fixture's camera.
    lj::Scene other;
    EXPECT_EQ(lj::Camera::Main(other), nullptr);

    cameraObject->SetActive(false);
    EXPECT_EQ(lj::Camera::Main(scene), nullptr);
    cameraObject->SetActive(true);
    EXPECT_EQ(lj::Camera::Main(scene), camera);

    scene.Remove(*cameraObject);
    // The camera must stop being found as soon as Remove is called, not only after FlushRemovals,
    // so both moments are checked.
    EXPECT_EQ(lj::Camera::Main(scene), nullptr);
    scene.FlushRemovals();
    EXPECT_EQ(lj::Camera::Main(scene), nullptr);
}

TEST_F(RenderQueueTest, TemplateCopiesRenderOnlyWhileShown) {
    lj::SceneObject& ledge = scene.CreateTemplate("Ledge");
    ledge.AddComponent<lj::MeshRenderer>();
    lj::RenderQueue queue;
    queue.Build(scene, *camera, 1.0f);
    EXPECT_TRUE(queue.Items().empty());

    lj::SceneObject& copy = scene.Pool().Obtain(ledge, Vec3(0.0f), lj::IdentityRotation());
    queue.Build(scene, *camera, 1.0f);
    EXPECT_EQ(queue.Items().size(), 1u);
    // Releasing the copy to the pool must take it out of the next build, although the scene itself
    // goes on.
    scene.Pool().Release(copy);
    queue.Build(scene, *camera, 1.0f);
    EXPECT_TRUE(queue.Items().empty());
}

TEST_F(RenderQueueTest, ACopyOfAShownRendererIsListedOnItsOwn) {
    lj::MeshRenderer& original = AddCube("Original", Vec3(0.0f));
    lj::SceneObject& copy = scene.Instantiate(original.Owner());
    lj::RenderQueue queue;
    queue.Build(scene, *camera, 1.0f);
    EXPECT_EQ(queue.Items().size(), 2u);
    // Hiding either leaves the other drawn: the copy did not take over the original's place.
    original.Owner().SetActive(false);
    queue.Build(scene, *camera, 1.0f);
    ASSERT_EQ(queue.Items().size(), 1u);
    // Compared by address, since it matters which of the two objects was drawn.
    EXPECT_EQ(&queue.Items()[0].renderer->Owner(), &copy);
    copy.SetActive(false);
    original.Owner().SetActive(true);
    queue.Build(scene, *camera, 1.0f);
    ASSERT_EQ(queue.Items().size(), 1u);
    EXPECT_EQ(queue.Items()[0].renderer, &original);
}

TEST(CameraTest, WorldPointsLandWhereTheAxesSay) {
    lj::Scene scene;
    lj::SceneObject& object = scene.CreateObject("Camera");
    object.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -5.0f));
    lj::Camera& camera = object.AddComponent<lj::Camera>();

    const Vec3 center = camera.WorldToViewportPoint(Vec3(0.0f), 1.0f);
    EXPECT_NEAR(center.x, 0.5f, 1e-5f);
    EXPECT_NEAR(center.y, 0.5f, 1e-5f);
    // The third value is the distance along the view, from z = -5 to 0, not a depth scaled to
    // 0..1.
    EXPECT_NEAR(center.z, 5.0f, 1e-4f);
    // x right, y up: a point to the right and above lands right and toward the top.
    const Vec3 upRight = camera.WorldToViewportPoint(Vec3(1.0f, 1.0f, 0.0f), 1.0f);
    EXPECT_GT(upRight.x, 0.5f);
    EXPECT_LT(upRight.y, 0.5f);

    // Euler(90, 0, 0) looks straight down; forward +z of the world then points to the top of the view.
    object.GetTransform().SetPositionAndRotation(Vec3(0.0f, 10.0f, 0.0f), lj::Euler(90.0f, 0.0f, 0.0f));
    // The point is 10 below the camera and 2 along world +z, so it stays centred across, moves up
    // the view and has a depth of 10.
    const Vec3 ahead = camera.WorldToViewportPoint(Vec3(0.0f, 0.0f, 2.0f), 1.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_LT(ahead.y, 0.5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
}

TEST(CameraTest, ATallScreenWidensTheVerticalFieldToKeepTheLeastAcrossUpToItsLimit) {
    lj::Scene scene;
    lj::Camera& camera = scene.CreateObject("Camera").AddComponent<lj::Camera>();
    camera.SetFieldOfView(66.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfViewAt(9.0f / 16.0f), 66.0f) << "none asked for";
    camera.SetLeastHorizontalFieldOfView(56.0f, 90.0f);
    const auto across = [&](float inAspect) {
        return glm::degrees(2.0f * std::atan(std::tan(glm::radians(camera.FieldOfViewAt(inAspect)) * 0.5f) * inAspect));
    };
    struct Case {
        float aspect;
        float vertical; // < 0: whatever keeps 56 across
    };
    for (const Case c :
         {Case{16.0f / 9.0f, 66.0f}, Case{1.0f, 66.0f}, Case{9.0f / 16.0f, -1.0f}, Case{9.0f / 19.5f, 90.0f}}) {
        SCOPED_TRACE(c.aspect);
        if (c.vertical > 0.0f)
            EXPECT_NEAR(camera.FieldOfViewAt(c.aspect), c.vertical, 1e-3f);
        else
            EXPECT_NEAR(across(c.aspect), 56.0f, 1e-3f);
    }
    // The projection uses it: a point on the edge of 56 across lies on the screen's edge.
    const lj::Vec4 clip =
        camera.ProjectionMatrix(9.0f / 16.0f) * lj::Vec4(std::tan(glm::radians(28.0f)), 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-4f);
}

TEST(CameraTest, UnusableSettingsAreRefusedWithALogLine) {
    lj::Scene scene;
    lj::Camera& camera = scene.CreateObject("Camera").AddComponent<lj::Camera>();
    lj::LogCapture log;
    camera.SetFieldOfView(0.0f);
    camera.SetClipPlanes(5.0f, 1.0f);
    camera.SetViewport({0.5f, 0.5f, 0.0f, 1.0f});
    camera.SetTargetTexture(lj::Texture::Solid("NotATarget", lj::Vec4(1.0f)));
    // One line for each of the four refused calls; the getters below show that the earlier values
    // stayed.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 60.0f);
    EXPECT_LT(camera.NearClip(), camera.FarClip());
    EXPECT_FLOAT_EQ(camera.GetViewport().width, 1.0f);
    EXPECT_EQ(camera.TargetTexture(), nullptr);
}

} // namespace
