#pragma once

#include "GpuMesh.h"
#include "InstanceBuffer.h"
#include "ShaderProgram.h"
#include "render/PrimitiveMesh.h"

#include <array>
#include <vector>

namespace lj {

class Material;
class RenderQueue;
struct DrawItem;
class FirstUseBudget;
class GpuTextures;
struct SceneLighting;

using MeshSet = std::array<GpuMesh, kPrimitiveMeshCount>;

// Draws a camera's render queue: every run of items that share mesh and material state is one
// instanced draw call. Instance data for the whole queue goes up in one buffer upload. Each run
// uses the program variant with only the features it needs (a top texture, the sun's shadow,
// blob shadows, lighting at all and per pixel or not, cut-out texels); variants are built the
// first time they are needed.
class LitPass {
public:
    // Makes the instance buffer; the variants are built when first needed. inFirstUses, when
    // given, is asked before a run first needs a texture or a variant: a run refused is not drawn
    // this time. It must outlive the pass.
    void Init(FirstUseBudget* inFirstUses = nullptr);
    void Release();
    void Forget();

    // Copies every item's placement and material values into the instance buffer.
    void Upload(const RenderQueue& inQueue);
    // Draws items [inFirst, inLast) of the uploaded queue; returns the draw calls made. inFlipped:
    // the projection is upside down (drawing into a texture), which turns the winding over.
    int Draw(const RenderQueue& inQueue, size_t inFirst, size_t inLast, const Mat4& inViewProjection, const Vec3& inEye,
             const SceneLighting& inLighting, bool inFlipped, GpuTextures& ioTextures, const MeshSet& inMeshes);
    // Gets ready to draw items [inFirst, inLast) under inLighting without a hitch later: draws up
    // to ioAllowance of their runs whose program was never drawn with (counted off ioAllowance), so
    // that the program is built and the rasteriser's code for it made. The caller keeps what they
    // draw from showing (a one-pixel scissor the frame's own drawing covers). Returns how many such
    // runs are left; runs whose textures are not ready yet are not counted (they are first uses of
    // their own).
    int Prepare(const RenderQueue& inQueue, size_t inFirst, size_t inLast, const Mat4& inViewProjection,
                const Vec3& inEye, const SceneLighting& inLighting, bool inFlipped, int& ioAllowance,
                GpuTextures& ioTextures, const MeshSet& inMeshes);

    // Compiles the programs items [inFirst, inLast) need under inLighting, drawing nothing and
    // making no first use (see GlesRenderer::CompileAhead). A run whose textures are not painted
    // yet is left for later (what it needs depends on them); returns how many were left.
    int CompileAhead(const RenderQueue& inQueue, size_t inFirst, size_t inLast, const SceneLighting& inLighting,
                     const GpuTextures& inTextures);

private:
    enum Feature : unsigned {
        kTopTexture = 1,
        kShadows = 2,
        kEmissive = 4,
        kCutout = 8,
        kBlobs = 16,
        kPerPixel = 32,
        kVariantCount = 64
    };
    struct Variant {
        ShaderProgram program;
        bool tried = false;
        // Drawn with at least once: a software rasteriser has made its code.
        bool drawn = false;
        struct {
            GLint viewProjection, boxMapping, mainTexture, topTexture, lightDirection, lightColor, ambientSky,
                ambientGround, cameraPosition, fogColor, fog, blobCount, blobs, blobParams, shadowMap, shadowMatrix,
                shadowNormalOffset;
        } u{};
    };
    // The variant with those features, built if needed; the plain one when it does not build.
    Variant& Select(unsigned inFeatures);
    // The features a run of items needs under that lighting.
    static unsigned Features(const DrawItem& inItem, const SceneLighting& inLighting, const GpuTextures& inTextures);
    // Draws one run of instances [inStart, inEnd) with inVariant, in use.
    void DrawRun(const RenderQueue& inQueue, size_t inStart, size_t inEnd, const Variant& inVariant,
                 const SceneLighting& inLighting, bool inFlipped, GpuTextures& ioTextures,
                 const MeshSet& inMeshes) const;
    void SetFrameUniforms(const Variant& inVariant, const Mat4& inViewProjection, const Vec3& inEye,
                          const SceneLighting& inLighting) const;

    // Whether a run may make a first use now (always, without a budget).
    bool MayFirstUse();
    static bool PaintingAhead(const Material& inMaterial);

    std::array<Variant, kVariantCount> m_variants;
    InstanceBuffer m_instances;
    FirstUseBudget* m_firstUses = nullptr;
};

} // namespace lj
