#include "LitPass.h"

#include "FirstUseBudget.h"
#include "GpuTextures.h"
#include "SceneLighting.h"
#include "Shaders.h"
#include "core/Log.h"
#include "render/BlobShadow.h"
#include "render/Material.h"
#include "render/RenderQueue.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace lj {

namespace {

// Rounded shapes with a tight highlight show their facets when lit per vertex; a matte one
// does not.
bool NeedsPerPixelLight(PrimitiveMesh inMesh, const Material& inMaterial) {
    const bool rounded =
        inMesh == PrimitiveMesh::Sphere || inMesh == PrimitiveMesh::Capsule || inMesh == PrimitiveMesh::Cylinder;
    // The comparison is strict: a sphere with glossiness 0.3 stays lit per vertex and one with
    // 0.31 goes per pixel. A mesh outside the three rounded ones stays per vertex however glossy
    // it is.
    return rounded && inMaterial.Glossiness() > 0.3f;
}

// Where the run of items drawn in one call with the one at inStart ends.
size_t RunEnd(const std::vector<DrawItem>& inItems, size_t inStart, size_t inLast) {
    size_t end = inStart + 1;
    while (end < inLast && SameBatch(inItems[inStart], inItems[end])) ++end;
    return end;
}

bool TexturesReady(const Material& inMaterial, const GpuTextures& inTextures) {
    return inTextures.IsUpToDate(inMaterial.MainTexture()) && inTextures.IsUpToDate(inMaterial.TopTexture());
}

} // namespace

void LitPass::Init(FirstUseBudget* inFirstUses) {
    m_firstUses = inFirstUses;
    m_instances.Init();
}

// Either texture may be absent, so each pointer is tested before it is asked. One of the two still
// being painted is enough for the whole run to count as such.
bool LitPass::PaintingAhead(const Material& inMaterial) {
    return (inMaterial.MainTexture() && inMaterial.MainTexture()->IsPaintingAhead()) ||
           (inMaterial.TopTexture() && inMaterial.TopTexture()->IsPaintingAhead());
}

// Asking calls Spend on the budget, so Draw puts this question last in its conditions and gets to
// it only when a first use is really due.
bool LitPass::MayFirstUse() { return m_firstUses == nullptr || m_firstUses->Spend(); }

void LitPass::Release() {
    m_instances.Release();
    for (Variant& variant : m_variants) variant.program.Release();
    // The program names are already zero here; this call is for the tried and drawn flags. With
    // tried left set, Select would take a released program for a failed build and not build it
    // again.
    Forget();
}

void LitPass::Forget() {
    for (Variant& variant : m_variants) {
        variant.program.Forget();
        variant.tried = false;
        variant.drawn = false;
    }
    m_instances.Forget();
}

// The mask is the array index itself, so it must stay below kVariantCount: six feature bits give 0
// to 63.
LitPass::Variant& LitPass::Select(unsigned inFeatures) {
    Variant& variant = m_variants[inFeatures];
    if (!variant.tried) {
        // Set before the build, so that a variant that fails is attempted and logged once rather
        // than on every draw, until Forget clears the flag.
        variant.tried = true;
        // In the order of the Feature bits.
        const std::string defines =
            VariantDefines(inFeatures, {"TOP_TEXTURE", "SHADOWS", "EMISSIVE", "CUTOUT", "BLOBS", "PER_PIXEL"});
        if (variant.program.Build("lit", shaders::kLitVertex, shaders::kLitFragment, defines)) {
            const ShaderProgram& p = variant.program;
            // The list is positional and must follow the field order of Variant::u. All the fields
            // are GLint, so two swapped entries would still compile and send values to the wrong
            // uniforms.
            variant.u = {p.Uniform("uViewProjection"),
                         p.Uniform("uBoxMapping"),
                         p.Uniform("uMainTexture"),
                         p.Uniform("uTopTexture"),
                         p.Uniform("uLightDirection"),
                         p.Uniform("uLightColor"),
                         p.Uniform("uAmbientSky"),
                         p.Uniform("uAmbientGround"),
                         p.Uniform("uCameraPosition"),
                         p.Uniform("uFogColor"),
                         p.Uniform("uFog"),
                         p.Uniform("uBlobCount"),
                         p.Uniform("uBlobs"),
                         p.Uniform("uBlobParams"),
                         p.Uniform("uShadowMap"),
                         p.Uniform("uShadowMatrix"),
                         p.Uniform("uShadowNormalOffset")};
        } else {
            Log::Warning("Renderer: lit variant {} did not build; those surfaces are drawn plainly", inFeatures);
        }
    }
    // A failed variant hands over to variant 0, which may be built by this very call. The test
    // against 0 ends the recursion: if the plain variant failed too, it is returned invalid and
    // Draw skips the run.
    if (!variant.program.IsValid() && inFeatures != 0) return Select(0);
    return variant;
}

void LitPass::Upload(const RenderQueue& inQueue) { m_instances.Upload(inQueue); }

void LitPass::SetFrameUniforms(const Variant& inVariant, const Mat4& inViewProjection, const Vec3& inEye,
                               const SceneLighting& inLighting) const {
    const auto& u = inVariant.u;
    gl.UniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(inViewProjection));
    gl.Uniform1i(u.mainTexture, 0);
    gl.Uniform1i(u.topTexture, 1);
    gl.Uniform3fv(u.lightDirection, 1, glm::value_ptr(inLighting.lightDirection));
    gl.Uniform3fv(u.lightColor, 1, glm::value_ptr(inLighting.lightColor));
    gl.Uniform3fv(u.ambientSky, 1, glm::value_ptr(inLighting.ambientSky));
    gl.Uniform3fv(u.ambientGround, 1, glm::value_ptr(inLighting.ambientGround));
    gl.Uniform3fv(u.cameraPosition, 1, glm::value_ptr(inEye));
    gl.Uniform3fv(u.fogColor, 1, glm::value_ptr(inLighting.fogColor));
    const float span = std::max(inLighting.fogEnd - inLighting.fogStart, 0.001f);
    gl.Uniform3f(u.fog, inLighting.fogStart, 1.0f / span, inLighting.fog ? 1.0f : 0.0f);
    gl.Uniform1i(u.shadowMap, 3);
    gl.UniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(inLighting.shadowMatrix));
    gl.Uniform1f(u.shadowNormalOffset, inLighting.shadowNormalOffset);
    if (inLighting.blobCount > 0) {
        gl.Uniform4fv(u.blobs, inLighting.blobCount, glm::value_ptr(inLighting.blobs[0]));
        // The shader multiplies by the fade distance's inverse rather than divide per pixel.
        std::array<Vec2, BlobShadow::kMaxPerFrame> params;
        for (int i = 0; i < inLighting.blobCount; ++i)
            params[static_cast<size_t>(i)] = Vec2(inLighting.blobParams[i].x, 1.0f / inLighting.blobParams[i].y);
        gl.Uniform2fv(u.blobParams, inLighting.blobCount, glm::value_ptr(params[0]));
    }
}

unsigned LitPass::Features(const DrawItem& inItem, const SceneLighting& inLighting, const GpuTextures& inTextures) {
    const Material& material = *inItem.material;
    const bool perPixel = NeedsPerPixelLight(inItem.mesh, material);
    // A glowing part lit per vertex takes the program a lit one would, its instance telling it to
    // keep its own colour: an eye or a lamp needs no program of its own. One lit per pixel keeps
    // the emissive program: its light is worked out in the fragment program, which that flag of
    // the instance does not reach.
    const bool emissive = material.Emissive() && perPixel;
    const bool seeThrough =
        inTextures.IsSeeThrough(material.MainTexture()) || inTextures.IsSeeThrough(material.TopTexture());
    const bool lit = !emissive;
    const bool underBlob = (inItem.flags & DrawItem::kUnderBlob) != 0 && inLighting.blobCount > 0;
    // Under the sun's shadow every lit surface takes the program with the blob shadows, told for
    // each run how many reach it (most: none, a loop that ends at once). That is two programs
    // fewer, each about a megabyte of a software rasteriser's code and state.
    const bool blobs = lit && inLighting.blobCount > 0 && (underBlob || inLighting.shadows);
    return (material.TopTexture() ? kTopTexture : 0u) | (inLighting.shadows && lit ? kShadows : 0u) |
           (emissive ? kEmissive : 0u) | (seeThrough ? kCutout : 0u) | (blobs ? kBlobs : 0u) |
           (perPixel ? kPerPixel : 0u);
}

void LitPass::DrawRun(const RenderQueue& inQueue, size_t inStart, size_t inEnd, const Variant& inVariant,
                      const SceneLighting& inLighting, bool inFlipped, GpuTextures& ioTextures,
                      const MeshSet& inMeshes) const {
    const DrawItem& item = inQueue.Items()[inStart];
    const Material& material = *item.material;
    // Only a run within reach of a blob is shaded by them (a program without blobs has no count).
    gl.Uniform1i(inVariant.u.blobCount, (item.flags & DrawItem::kUnderBlob) != 0 ? inLighting.blobCount : 0);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, ioTextures.Get(material.TopTexture()));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, ioTextures.Get(material.MainTexture()));
    gl.Uniform1i(inVariant.u.boxMapping, material.BoxMapping() ? 1 : 0);
    const bool mirrored = (item.flags & DrawItem::kMirrored) != 0;
    gl.FrontFace(mirrored != inFlipped ? GL_CW : GL_CCW);
    const GpuMesh& mesh = inMeshes[static_cast<size_t>(item.mesh)];
    mesh.PointInstances(m_instances.Name(), inStart);
    mesh.DrawInstanced(static_cast<int>(inEnd - inStart));
}

int LitPass::Draw(const RenderQueue& inQueue, size_t inFirst, size_t inLast, const Mat4& inViewProjection,
                  const Vec3& inEye, const SceneLighting& inLighting, bool inFlipped, GpuTextures& ioTextures,
                  const MeshSet& inMeshes) {
    if (inFirst >= inLast) return 0;
    const auto& items = inQueue.Items();
    int drawCalls = 0;
    // The variants whose per-frame uniforms are set for this call, and the one in use.
    uint64_t prepared = 0;
    const Variant* current = nullptr;
    size_t start = inFirst;
    while (start < inLast) {
        const size_t end = RunEnd(items, start, inLast);
        const Material& material = *items[start].material;
        // Its textures painted and uploaded first (the cut-out test below reads them); one still
        // painted on a worker is waited for only by a frame that is seen.
        const bool texturesReady = TexturesReady(material, ioTextures);
        if (!texturesReady) {
            if ((PaintingAhead(material) && m_firstUses != nullptr && m_firstUses->Defer()) || !MayFirstUse()) {
                start = end;
                continue;
            }
            // That first use is their upload, made now even when the program's first draw has to
            // wait for another frame.
            (void)ioTextures.Get(material.MainTexture());
            (void)ioTextures.Get(material.TopTexture());
        }
        Variant& variant = Select(Features(items[start], inLighting, ioTextures));
        if (!variant.program.IsValid() || (!variant.drawn && !MayFirstUse())) {
            start = end;
            continue;
        }
        variant.drawn = true;
        if (&variant != current) {
            current = &variant;
            variant.program.Use();
            const uint64_t bit = uint64_t{1} << static_cast<unsigned>(&variant - m_variants.data());
            if ((prepared & bit) == 0) {
                prepared |= bit;
                SetFrameUniforms(variant, inViewProjection, inEye, inLighting);
            }
        }
        DrawRun(inQueue, start, end, variant, inLighting, inFlipped, ioTextures, inMeshes);
        ++drawCalls;
        start = end;
    }
    gl.BindVertexArray(0);
    return drawCalls;
}

int LitPass::CompileAhead(const RenderQueue& inQueue, size_t inFirst, size_t inLast, const SceneLighting& inLighting,
                          const GpuTextures& inTextures) {
    const auto& items = inQueue.Items();
    int left = 0;
    for (size_t start = inFirst; start < inLast;) {
        const size_t end = RunEnd(items, start, inLast);
        const Material& material = *items[start].material;
        const bool painted = (!material.MainTexture() || material.MainTexture()->IsPainted()) &&
                             (!material.TopTexture() || material.TopTexture()->IsPainted());
        if (painted)
            (void)Select(Features(items[start], inLighting, inTextures));
        else
            ++left;
        start = end;
    }
    return left;
}

int LitPass::Prepare(const RenderQueue& inQueue, size_t inFirst, size_t inLast, const Mat4& inViewProjection,
                     const Vec3& inEye, const SceneLighting& inLighting, bool inFlipped, int& ioAllowance,
                     GpuTextures& ioTextures, const MeshSet& inMeshes) {
    const auto& items = inQueue.Items();
    int left = 0;
    size_t start = inFirst;
    while (start < inLast) {
        const size_t end = RunEnd(items, start, inLast);
        if (TexturesReady(*items[start].material, ioTextures)) {
            Variant& variant = Select(Features(items[start], inLighting, ioTextures));
            if (variant.program.IsValid() && !variant.drawn) {
                if (ioAllowance > 0 && MayFirstUse()) {
                    --ioAllowance;
                    variant.drawn = true;
                    variant.program.Use();
                    SetFrameUniforms(variant, inViewProjection, inEye, inLighting);
                    DrawRun(inQueue, start, end, variant, inLighting, inFlipped, ioTextures, inMeshes);
                } else {
                    ++left;
                }
            }
        }
        start = end;
    }
    gl.BindVertexArray(0);
    return left;
}

} // namespace lj
