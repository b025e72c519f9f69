// The data the renderer draws from: primitive geometry, textures and materials.
#include "core/Log.h"
#include "render/Material.h"
#include "render/PrimitiveGeometry.h"
#include "render/RenderQueue.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lj::PrimitiveMesh;
using lj::Vec3;
using lj::Vec4;

// Checks built meshes, texture images and material values through what they return, with no window
// or renderer. The mesh tests build a primitive, walk its indices in threes and compare the result
// with the culling radius and the expected sizes. The texture tests follow an image from its
// description, through painting on first read or ahead on a worker, to the bytes in Pixels, so
// asking IsPainted has to come before the first read. The material test covers fallbacks, copies
// and the switch to transparent.
class PrimitiveGeometryTest : public ::testing::TestWithParam<PrimitiveMesh> {};

// Back faces are culled, so one triangle wound the wrong way is a hole in the mesh; a vertex
// outside the culling sphere makes objects vanish at the edge of the screen, and one outside the
// half size lets a move that shows be taken for a still frame.
TEST_P(PrimitiveGeometryTest, TrianglesFaceOutwardAndStayInsideTheCullingSphereAndHalfSize) {
    const lj::PrimitiveGeometry geometry = lj::PrimitiveGeometry::Build(GetParam());
    ASSERT_FALSE(geometry.indices.empty());
    ASSERT_EQ(geometry.indices.size() % 3, 0u);
    const float radius = lj::RenderQueue::BoundingRadius(GetParam());
    const Vec3 half = lj::RenderQueue::HalfSize(GetParam());
    Vec3 reach(0.0f);
    for (const lj::MeshVertex& v : geometry.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_LE(glm::length(v.position), radius + 1e-4f);
        reach = glm::max(reach, glm::abs(v.position));
    }
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(reach[axis], half[axis], 1e-4f) << "axis " << axis;
    int facing = 0;
    for (size_t i = 0; i < geometry.indices.size(); i += 3) {
        ASSERT_LT(geometry.indices[i + 2], geometry.vertices.size());
        const lj::MeshVertex& a = geometry.vertices[geometry.indices[i]];
        const lj::MeshVertex& b = geometry.vertices[geometry.indices[i + 1]];
        const lj::MeshVertex& c = geometry.vertices[geometry.indices[i + 2]];
        const Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(cross) < 1e-7f) continue; // the poles of round shapes
        // Counter-clockwise seen from outside in the left-handed world: the cross points inward.
        EXPECT_LT(glm::dot(cross, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
        ++facing;
    }
    EXPECT_GT(facing, 0);
}

// GoogleTest registers these runs as AllPrimitives/PrimitiveGeometryTest, which is why the plain
// TEST below can use the same suite name.
INSTANTIATE_TEST_SUITE_P(AllPrimitives, PrimitiveGeometryTest,
                         ::testing::Values(PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                                           PrimitiveMesh::Capsule, PrimitiveMesh::Cone, PrimitiveMesh::Plane,
                                           PrimitiveMesh::Quad));

TEST(PrimitiveGeometryTest, SizesMatchTheDocumentedOnes) {
    struct Case {
        PrimitiveMesh mesh;
        Vec3 size;
    };
    const Case cases[] = {
        {PrimitiveMesh::Cube, {1, 1, 1}},    {PrimitiveMesh::Sphere, {1, 1, 1}}, {PrimitiveMesh::Cylinder, {1, 1, 1}},
        {PrimitiveMesh::Capsule, {1, 2, 1}}, {PrimitiveMesh::Cone, {1, 1, 1}},   {PrimitiveMesh::Plane, {1, 0, 1}},
        {PrimitiveMesh::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        // The bounds start inverted so that the first vertex replaces both. A mesh without
        // vertices would keep them and fail with a size of -2e9.
        Vec3 low(1e9f), high(-1e9f);
        for (const lj::MeshVertex& v : lj::PrimitiveGeometry::Build(c.mesh).vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        const Vec3 size = high - low;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(size[axis], c.size[axis], 1e-3f) << "mesh " << static_cast<int>(c.mesh) << " axis " << axis;
        // The sum of the two corners is twice the centre, so this tolerance lets the centre sit at
        // most 0.0005 from the origin.
        EXPECT_NEAR(glm::length(low + high), 0.0f, 1e-3f) << "mesh " << static_cast<int>(c.mesh) << " is not centred";
    }
}

TEST(TextureTest, PixelsOutsideTheImageAreIgnoredAndBadSizesClamped) {
    lj::Texture texture("T", 4, 2);
    texture.SetPixel(1, 1, Vec4(1.0f, 0.5f, 0.0f, 1.0f));
    // Valid columns are 0 to 3. If 4 wrapped round or -1 were clamped, the white would land on
    // pixel (0, 0), which is read below and must still be zero.
    texture.SetPixel(4, 0, Vec4(1.0f));
    texture.SetPixel(-1, 0, Vec4(1.0f));
    EXPECT_NEAR(texture.GetPixel(1, 1).g, 0.5f, 0.01f);
    EXPECT_EQ(texture.GetPixel(9, 9), Vec4(0.0f));
    EXPECT_EQ(texture.GetPixel(0, 0), Vec4(0.0f));

    // The capture has to exist before the texture is built, because the constructor does the
    // logging: one bad width and one bad height give two lines naming it.
    lj::LogCapture log;
    lj::Texture huge("Huge", 100000, -3);
    EXPECT_EQ(huge.Width(), lj::Texture::kMaxSize);
    EXPECT_EQ(huge.Height(), 1);
    EXPECT_EQ(log.Count("Huge"), 2);

    const uint32_t before = texture.Revision();
    texture.MarkChanged();
    EXPECT_NE(texture.Revision(), before);
    EXPECT_NE(texture.Id(), huge.Id());
}

// Ledge tops and sides repeat across wide ledges: a seam would show as a line every tile.
TEST(TextureTest, TilingTexturesHaveNoSeam) {
    const std::shared_ptr<lj::Texture> textures[] = {
        lj::Texture::Grass("Grass", 64),
        lj::Texture::GrassOnRock("Side", 64),
        lj::Texture::Noise("Noise", Vec4(0.0f, 0.0f, 0.0f, 1.0f), Vec4(1.0f), 64, 4.0f),
        lj::Texture::Clouds("Clouds", 64),
    };
    for (const auto& t : textures) {
        const int w = t->Width();
        // Sums over the rows how much the colour changes from one column to the next. The modulo
        // makes the last column compare with column 0, as it does when the image repeats.
        auto columnStep = [&](int inX) {
            float sum = 0.0f;
            for (int y = 0; y < t->Height(); ++y)
                sum += glm::length(t->GetPixel((inX + 1) % w, y) - t->GetPixel(inX, y));
            return sum;
        };
        float mean = 0.0f;
        // The mean covers only the steps inside the image, 63 of them for a width of 64. Including
        // the wrapped step would let a seam raise the limit it is measured against.
        for (int x = 0; x + 1 < w; ++x) mean += columnStep(x) / static_cast<float>(w - 1);
        EXPECT_LT(columnStep(w - 1), mean * 3.0f) << t->Name();
    }
}

TEST(TextureTest, PaintedImagesArePaintedWhenFirstNeededAndOnlyOnce) {
    int calls = 0;
    lj::Texture ramp("Ramp", 4, 2, [&calls](float inU, float inV) {
        ++calls;
        return Vec4(inU, inV, 0.0f, 1.0f);
    });
    EXPECT_FALSE(ramp.IsPainted());
    EXPECT_EQ(calls, 0);
    // The painter gets pixel centres: (3 + 0.5) / 4 = 0.875 across and (1 + 0.5) / 2 = 0.75 down.
    EXPECT_NEAR(ramp.GetPixel(3, 1).r, 0.875f, 0.01f);
    EXPECT_NEAR(ramp.GetPixel(3, 1).g, 0.75f, 0.01f);
    EXPECT_TRUE(ramp.IsPainted());
    EXPECT_EQ(ramp.Pixels().size(), 4u * 2u * 4u);
    // One call for each of the 4 * 2 pixels, although the image has been read three times by now.
    EXPECT_EQ(calls, 8);

    // The generators only describe their images until they are needed.
    const auto grass = lj::Texture::Grass("Grass", 32);
    EXPECT_FALSE(grass->IsPainted());
    EXPECT_EQ(grass->Width(), 32);
    EXPECT_EQ(grass->Pixels().size(), 32u * 32u * 4u);
    EXPECT_TRUE(grass->IsPainted());
}

TEST(TextureTest, AnImagePaintedAheadOnAWorkerIsTheSameAndReadingWaitsForIt) {
    const auto painted = lj::Texture::GrassOnRock("Side", 64);
    const auto ahead = lj::Texture::GrassOnRock("Side", 64);
    ahead->PaintAhead();
    ahead->PaintAhead(); // a second ask changes nothing
    // The second texture was never painted ahead, so this read paints it. Equal bytes also require
    // the generator to give the same image for the same arguments.
    EXPECT_EQ(ahead->Pixels(), painted->Pixels()) << "read at once: waits for the worker";
    EXPECT_TRUE(ahead->IsPainted());
    EXPECT_FALSE(ahead->IsPaintingAhead());
    // One that goes while its painter still runs waits for it (ASan sees no write into freed memory).
    lj::Texture::Clouds("Clouds", 256)->PaintAhead();
}

TEST(TextureTest, APaintedImageDroppedOnceUploadedIsPaintedTheSameWhenReadAgainButOneWrittenByHandIsKept) {
    const auto painted = lj::Texture::WoodPlanks("Crate", 32);
    const std::vector<uint8_t> first = painted->Pixels();
    const bool seeThrough = painted->HasSeeThroughTexels();
    EXPECT_TRUE(painted->DropPixels());
    EXPECT_TRUE(painted->PixelsDropped());
    EXPECT_TRUE(painted->IsPainted()) << "nothing to wait for: read, it is painted here";
    painted->PaintAhead();
    EXPECT_TRUE(painted->PixelsDropped()) << "not painted again ahead of a read (a later cover asks for all)";
    EXPECT_EQ(painted->HasSeeThroughTexels(), seeThrough) << "known without painting it again";
    EXPECT_EQ(painted->Pixels(), first);
    EXPECT_FALSE(painted->PixelsDropped());

    // Written by hand, before or after painting: the pixels are the only copy of what they show.
    const auto marked = lj::Texture::WoodPlanks("Marked", 32);
    marked->SetPixel(0, 0, Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(marked->DropPixels());
    EXPECT_NEAR(marked->GetPixel(0, 0).r, 1.0f, 0.01f);
    const auto atlas = std::make_shared<lj::Texture>("Atlas", 4, 4, lj::Texture::Format::Alpha8);
    atlas->EditPixels()[5] = 200;
    EXPECT_FALSE(atlas->DropPixels());
    EXPECT_EQ(atlas->Pixels()[5], 200);
    // One dropped while it is still painted ahead waits for the worker first.
    const auto ahead = lj::Texture::Clouds("Clouds", 64);
    ahead->PaintAhead();
    EXPECT_TRUE(ahead->DropPixels());
    EXPECT_EQ(ahead->Pixels(), lj::Texture::Clouds("Clouds", 64)->Pixels());
}

TEST(TextureTest, AlphaImagesKeepOneByteOfCoverage) {
    lj::Texture mask("Mask", 4, 4, lj::Texture::Format::Alpha8);
    EXPECT_EQ(mask.BytesPerPixel(), 1);
    EXPECT_EQ(mask.Pixels().size(), 16u);
    // An Alpha8 image has no room for the colour: 0.2, 0.3 and 0.4 are dropped and only the 0.5
    // survives, rounded to a byte step.
    mask.SetPixel(1, 2, Vec4(0.2f, 0.3f, 0.4f, 0.5f));
    const Vec4 p = mask.GetPixel(1, 2);
    EXPECT_EQ(Vec3(p), Vec3(1.0f)) << "coverage reads as white";
    EXPECT_NEAR(p.a, 0.5f, 0.01f);

    const auto clouds = lj::Texture::Clouds("Clouds", 32);
    EXPECT_EQ(clouds->GetFormat(), lj::Texture::Format::Alpha8);
    EXPECT_EQ(clouds->Pixels().size(), 32u * 32u);
}

TEST(TextureTest, GeneratedSurfacesLookLikeWhatTheyAre) {
    const auto side = lj::Texture::GrassOnRock("Side", 64);
    // Row 0 is the top of the image, so row 1 lies in the grass and row 60 of 64 in the rock.
    const Vec4 top = side->GetPixel(32, 1);
    const Vec4 bottom = side->GetPixel(32, 60);
    EXPECT_GT(top.g, top.r);       // grass along the top edge
    EXPECT_GT(bottom.r, bottom.b); // warm rock below

    const Vec4 gold = lj::Texture::Gold("Gold", 32)->GetPixel(16, 16);
    EXPECT_GT(gold.r, gold.b + 0.3f);

    const auto disc = lj::Texture::SoftDisc("Disc", 32);
    EXPECT_GT(disc->GetPixel(16, 16).a, 0.9f);
    EXPECT_LT(disc->GetPixel(0, 0).a, 0.05f);
}

TEST(MaterialTest, NamedValuesKeepTheirLastSettingAndCopiesAreIndependent) {
    lj::Material material;
    EXPECT_FLOAT_EQ(material.GetFloat("_Rotation", -1.0f), -1.0f);
    // Asking with a fallback must not store it, so this check comes after the read above.
    EXPECT_FALSE(material.HasFloat("_Rotation"));
    material.SetFloat("_Rotation", 10.0f);
    material.SetFloat("_Rotation", 72.0f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Rotation"), 72.0f);

    lj::Material copy = material;
    copy.SetFloat("_Rotation", 5.0f);
    // The texture is set on the copy alone; the original must still have none.
    copy.SetMainTexture(lj::Texture::Solid("Skin", Vec4(1.0f)));
    EXPECT_FLOAT_EQ(material.GetFloat("_Rotation"), 72.0f);
    EXPECT_EQ(material.MainTexture(), nullptr);

    EXPECT_FALSE(material.IsTransparent());
    // Nothing but the alpha of the base colour changes here, and that is enough to make the
    // material transparent.
    material.SetBaseColor(Vec4(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_TRUE(material.IsTransparent());
}

} // namespace
