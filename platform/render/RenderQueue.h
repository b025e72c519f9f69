#pragma once

#include "PrimitiveMesh.h"
#include "core/Math.h"

#include <cstdint>
#include <vector>

namespace lj {

class Scene;
class Camera;
class Material;
class MeshRenderer;

// One mesh renderer as a camera sees it this frame.
struct DrawItem {
    Mat4 world{1.0f};
    const MeshRenderer* renderer = nullptr;
    const Material* material = nullptr;
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    float viewDepth = 0.0f;   // distance along the camera's forward
    uint64_t mainTexture = 0; // Texture::Id(), 0 for none
    uint64_t topTexture = 0;
    uint8_t flags = 0; // kEmissive | kBoxMapping
    bool transparent = false;

    static constexpr uint8_t kEmissive = 1;
    static constexpr uint8_t kBoxMapping = 2;
    // A negative scale turns the mesh inside out: its triangles wind the other way.
    static constexpr uint8_t kMirrored = 4;
    // A blob shadow may fall on it: only such items pay for blob shading.
    static constexpr uint8_t kUnderBlob = 8;
};

// True when two items can share one instanced draw call.
bool SameBatch(const DrawItem& inA, const DrawItem& inB);

// Gathers what a camera draws: the scene's shown mesh renderers that are visible, on a layer of
// the camera's mask and inside its view. Opaque items come first, grouped so that equal mesh and
// material state sit together (one instanced draw per group); transparent items follow, farthest
// first. Items within reach of a blob shadow are flagged kUnderBlob. The buffers are kept between
// frames: after the first frames a build allocates nothing.
class RenderQueue {
public:
    RenderQueue();

    void Build(const Scene& inScene, const Camera& inCamera, float inAspect);
    // What casts the light's shadow inside a light's view: shown, visible, opaque, lit renderers
    // flagged to cast, on any layer.
    void BuildShadowCasters(const Scene& inScene, const Mat4& inView, const Mat4& inViewProjection);

    const std::vector<DrawItem>& Items() const { return m_items; }
    // Index of the first transparent item (Items().size() when there is none).
    size_t FirstTransparent() const { return m_firstTransparent; }
    int CulledCount() const { return m_culled; }

    // Radius of the sphere around a primitive, object units.
    static float BoundingRadius(PrimitiveMesh inMesh);
    // How far a primitive reaches from its origin along each of its axes, object units.
    static Vec3 HalfSize(PrimitiveMesh inMesh);

    // At most this many blob shadows are looked at; with more, every item counts as under one.
    static constexpr size_t kMaxBlobs = 16;

private:
    void Gather(const Scene& inScene, const Mat4& inView, const Mat4& inViewProjection, uint32_t inMask,
                bool inCastersOnly);

    std::vector<DrawItem> m_items;
    size_t m_firstTransparent = 0;
    int m_culled = 0;
};

} // namespace lj
