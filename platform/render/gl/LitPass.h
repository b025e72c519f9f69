#pragma once

#include "GpuMesh.h"
#include "InstanceBuffer.h"
#include "ShaderProgram.h"
#include "render/PrimitiveMesh.h"

#include <array>
#include <vector>

namespace lj {

class RenderQueue;
class GpuTextures;
struct SceneLighting;

using MeshSet = std::array<GpuMesh, kPrimitiveMeshCount>;

// Draws a camera's render queue: every run of items that share mesh and material state is one
// instanced draw call. Instance data for the whole queue goes up in one buffer upload.
class LitPass {
public:
    bool Init();
    void Release();
    void Forget();

    // Copies every item's placement and material values into the instance buffer.
    void Upload(const RenderQueue& inQueue);
    // Draws items [inFirst, inLast) of the uploaded queue; returns the draw calls made. inFlipped:
    // the projection is upside down (drawing into a texture), which turns the winding over.
    int Draw(const RenderQueue& inQueue, size_t inFirst, size_t inLast, const Mat4& inViewProjection, const Vec3& inEye,
             const SceneLighting& inLighting, bool inFlipped, GpuTextures& ioTextures, const MeshSet& inMeshes);

private:
    ShaderProgram m_program;
    InstanceBuffer m_instances;
    struct {
        GLint viewProjection, boxMapping, mainTexture, topTexture, hasTopTexture, emissive, lightDirection, lightColor,
            ambientSky, ambientGround, cameraPosition, fogColor, fog, blobCount, blobs, blobParams, shadowMap,
            shadowMatrix, shadow, shadowNormalOffset;
    } m_u{};
};

} // namespace lj
