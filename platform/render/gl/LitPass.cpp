#include "LitPass.h"

#include "GpuTextures.h"
#include "SceneLighting.h"
#include "Shaders.h"
#include "render/Material.h"
#include "render/RenderQueue.h"

#include <glm/gtc/type_ptr.hpp>

namespace lj {

bool LitPass::Init() {
    if (!m_program.Build("lit", shaders::kLitVertex, shaders::kLitFragment)) return false;
    m_u.viewProjection = m_program.Uniform("uViewProjection");
    m_u.boxMapping = m_program.Uniform("uBoxMapping");
    m_u.mainTexture = m_program.Uniform("uMainTexture");
    m_u.topTexture = m_program.Uniform("uTopTexture");
    m_u.hasTopTexture = m_program.Uniform("uHasTopTexture");
    m_u.emissive = m_program.Uniform("uEmissive");
    m_u.lightDirection = m_program.Uniform("uLightDirection");
    m_u.lightColor = m_program.Uniform("uLightColor");
    m_u.ambientSky = m_program.Uniform("uAmbientSky");
    m_u.ambientGround = m_program.Uniform("uAmbientGround");
    m_u.cameraPosition = m_program.Uniform("uCameraPosition");
    m_u.fogColor = m_program.Uniform("uFogColor");
    m_u.fog = m_program.Uniform("uFog");
    m_u.blobCount = m_program.Uniform("uBlobCount");
    m_u.blobs = m_program.Uniform("uBlobs");
    m_u.blobParams = m_program.Uniform("uBlobParams");
    m_u.shadowMap = m_program.Uniform("uShadowMap");
    m_u.shadowMatrix = m_program.Uniform("uShadowMatrix");
    m_u.shadow = m_program.Uniform("uShadow");
    m_u.shadowNormalOffset = m_program.Uniform("uShadowNormalOffset");
    m_instances.Init();
    return true;
}

void LitPass::Release() {
    m_instances.Release();
    m_program.Release();
}

void LitPass::Forget() {
    m_program.Forget();
    m_instances.Forget();
}

void LitPass::Upload(const RenderQueue& inQueue) { m_instances.Upload(inQueue); }

int LitPass::Draw(const RenderQueue& inQueue, size_t inFirst, size_t inLast, const Mat4& inViewProjection,
                  const Vec3& inEye, const SceneLighting& inLighting, bool inFlipped, GpuTextures& ioTextures,
                  const MeshSet& inMeshes) {
    if (inFirst >= inLast) return 0;
    m_program.Use();
    gl.UniformMatrix4fv(m_u.viewProjection, 1, GL_FALSE, glm::value_ptr(inViewProjection));
    gl.Uniform1i(m_u.mainTexture, 0);
    gl.Uniform1i(m_u.topTexture, 1);
    gl.Uniform3fv(m_u.lightDirection, 1, glm::value_ptr(inLighting.lightDirection));
    gl.Uniform3fv(m_u.lightColor, 1, glm::value_ptr(inLighting.lightColor));
    gl.Uniform3fv(m_u.ambientSky, 1, glm::value_ptr(inLighting.ambientSky));
    gl.Uniform3fv(m_u.ambientGround, 1, glm::value_ptr(inLighting.ambientGround));
    gl.Uniform3fv(m_u.cameraPosition, 1, glm::value_ptr(inEye));
    gl.Uniform3fv(m_u.fogColor, 1, glm::value_ptr(inLighting.fogColor));
    gl.Uniform3f(m_u.fog, inLighting.fogStart, inLighting.fogEnd, inLighting.fog ? 1.0f : 0.0f);
    gl.Uniform1i(m_u.shadowMap, 3);
    gl.UniformMatrix4fv(m_u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(inLighting.shadowMatrix));
    gl.Uniform2f(m_u.shadow, inLighting.shadows ? 1.0f : 0.0f, inLighting.shadowTexel);
    gl.Uniform1f(m_u.shadowNormalOffset, inLighting.shadowNormalOffset);
    gl.Uniform1i(m_u.blobCount, inLighting.blobCount);
    if (inLighting.blobCount > 0) {
        gl.Uniform4fv(m_u.blobs, inLighting.blobCount, glm::value_ptr(inLighting.blobs[0]));
        gl.Uniform2fv(m_u.blobParams, inLighting.blobCount, glm::value_ptr(inLighting.blobParams[0]));
    }

    const auto& items = inQueue.Items();
    int drawCalls = 0;
    size_t start = inFirst;
    while (start < inLast) {
        size_t end = start + 1;
        while (end < inLast && SameBatch(items[start], items[end])) ++end;
        const DrawItem& item = items[start];
        const Material& material = *item.material;
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_2D, ioTextures.Get(material.TopTexture()));
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, ioTextures.Get(material.MainTexture()));
        gl.Uniform1i(m_u.hasTopTexture, material.TopTexture() ? 1 : 0);
        gl.Uniform1i(m_u.emissive, material.Emissive() ? 1 : 0);
        gl.Uniform1i(m_u.boxMapping, material.BoxMapping() ? 1 : 0);
        const bool mirrored = (item.flags & DrawItem::kMirrored) != 0;
        gl.FrontFace(mirrored != inFlipped ? GL_CW : GL_CCW);
        const GpuMesh& mesh = inMeshes[static_cast<size_t>(item.mesh)];
        mesh.PointInstances(m_instances.Name(), start);
        mesh.DrawInstanced(static_cast<int>(end - start));
        ++drawCalls;
        start = end;
    }
    gl.BindVertexArray(0);
    return drawCalls;
}

} // namespace lj
