#include "RenderQueue.h"

#include "BlobShadow.h"
#include "Camera.h"
#include "MeshRenderer.h"
#include "RenderList.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lj {

namespace {

using Planes = std::array<Vec4, 6>;

// The six clip planes of a view-projection matrix (x, y, z in -w..w), normalised, pointing inward.
Planes FrustumPlanes(const Mat4& inViewProjection) {
    const Mat4 m = glm::transpose(inViewProjection);
    Planes planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Vec4& p : planes) {
        const float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
    return planes;
}

bool SphereOutside(const Planes& inPlanes, const Vec3& inCenter, float inRadius) {
    for (const Vec4& p : inPlanes)
        if (glm::dot(Vec3(p), inCenter) + p.w < -inRadius) return true;
    return false;
}

float MaxAxisScale(const Mat4& inWorld) {
    return std::sqrt(
        std::max({glm::dot(Vec3(inWorld[0]), Vec3(inWorld[0])), glm::dot(Vec3(inWorld[1]), Vec3(inWorld[1])),
                  glm::dot(Vec3(inWorld[2]), Vec3(inWorld[2]))}));
}

// Where a blob shadow can fall: below its origin down to its fade distance, within its radius as
// widened with that height.
struct BlobReach {
    Vec3 origin;
    float radius;
    float depth;
};

bool WithinReach(const BlobReach& inBlob, const Vec3& inCenter, float inRadius) {
    if (inCenter.y - inRadius > inBlob.origin.y + 0.05f || inCenter.y + inRadius < inBlob.origin.y - inBlob.depth)
        return false;
    const Vec2 apart(inCenter.x - inBlob.origin.x, inCenter.z - inBlob.origin.z);
    const float reach = inRadius + inBlob.radius;
    return glm::dot(apart, apart) <= reach * reach;
}

bool OpaqueOrder(const DrawItem& inA, const DrawItem& inB) {
    if (inA.mesh != inB.mesh) return inA.mesh < inB.mesh;
    if (inA.mainTexture != inB.mainTexture) return inA.mainTexture < inB.mainTexture;
    if (inA.topTexture != inB.topTexture) return inA.topTexture < inB.topTexture;
    // What lies under a blob shadow is next to the player, in front of most of the view: drawn
    // first, it lets the depth test skip the pixels it hides (it has a batch of its own).
    const auto flagsA = static_cast<uint8_t>(inA.flags ^ DrawItem::kUnderBlob);
    const auto flagsB = static_cast<uint8_t>(inB.flags ^ DrawItem::kUnderBlob);
    if (flagsA != flagsB) return flagsA < flagsB;
    // Near first inside a batch: the depth test rejects more of what lies behind.
    return inA.viewDepth < inB.viewDepth;
}

} // namespace

bool SameBatch(const DrawItem& inA, const DrawItem& inB) {
    return inA.mesh == inB.mesh && inA.mainTexture == inB.mainTexture && inA.topTexture == inB.topTexture &&
           inA.flags == inB.flags && inA.transparent == inB.transparent;
}

// Room for a busy level; a bigger one grows the buffer once.
RenderQueue::RenderQueue() { m_items.reserve(1024); }

Vec3 RenderQueue::HalfSize(PrimitiveMesh inMesh) {
    switch (inMesh) {
    case PrimitiveMesh::Capsule:
        return Vec3(0.5f, 1.0f, 0.5f);
    case PrimitiveMesh::Plane:
        return Vec3(0.5f, 0.0f, 0.5f);
    case PrimitiveMesh::Quad:
        return Vec3(0.5f, 0.5f, 0.0f);
    case PrimitiveMesh::Cube:
    case PrimitiveMesh::Sphere:
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Cone:
        break;
    }
    return Vec3(0.5f);
}

float RenderQueue::BoundingRadius(PrimitiveMesh inMesh) {
    switch (inMesh) {
    case PrimitiveMesh::Cube:
        return 0.8661f;
    case PrimitiveMesh::Sphere:
        return 0.5f;
    case PrimitiveMesh::Capsule:
        return 1.0f;
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Cone:
    case PrimitiveMesh::Plane:
    case PrimitiveMesh::Quad:
        return 0.7072f;
    }
    return 1.0f;
}

void RenderQueue::Build(const Scene& inScene, const Camera& inCamera, float inAspect) {
    const Mat4 view = inCamera.ViewMatrix();
    Gather(inScene, view, inCamera.ProjectionMatrix(inAspect) * view, inCamera.CullingMask(), false);
}

void RenderQueue::BuildShadowCasters(const Scene& inScene, const Mat4& inView, const Mat4& inViewProjection) {
    Gather(inScene, inView, inViewProjection, 0xffffffffu, true);
}

void RenderQueue::Gather(const Scene& inScene, const Mat4& inView, const Mat4& inViewProjection, uint32_t inMask,
                         bool inCastersOnly) {
    m_items.clear();
    m_culled = 0;
    const Planes planes = FrustumPlanes(inViewProjection);

    std::array<BlobReach, kMaxBlobs> blobs;
    size_t blobCount = 0;
    bool everyItemUnderBlob = false;
    if (!inCastersOnly) {
        for (const BlobShadow* blob : RenderList<BlobShadow>::ItemsIn(inScene)) {
            if (!blob->IsRunning()) continue;
            if (blobCount == kMaxBlobs) {
                everyItemUnderBlob = true;
                break;
            }
            // The disc widens by 15 % of its height above the surface (see the lit shader).
            blobs[blobCount++] = {blob->Origin(), blob->Radius() * (1.0f + 0.15f * blob->MaxDistance()),
                                  blob->MaxDistance()};
        }
    }

    for (const MeshRenderer* renderer : RenderList<MeshRenderer>::ItemsIn(inScene)) {
        if (!renderer->IsDrawn()) continue;
        if ((inMask & (1u << renderer->Layer())) == 0) continue;
        const Material& material = renderer->GetMaterial();
        if (inCastersOnly && (!renderer->CastsShadow() || material.IsTransparent() || material.Emissive())) continue;
        const Mat4 world = renderer->GetTransform().LocalToWorld();
        const Vec3 center = Vec3(world[3]);
        const float radius = BoundingRadius(renderer->Mesh()) * MaxAxisScale(world);
        if (SphereOutside(planes, center, radius)) {
            ++m_culled;
            continue;
        }
        bool underBlob = everyItemUnderBlob;
        for (size_t b = 0; b < blobCount && !underBlob; ++b) underBlob = WithinReach(blobs[b], center, radius);
        DrawItem item;
        item.world = world;
        item.renderer = renderer;
        item.material = &material;
        item.mesh = renderer->Mesh();
        item.viewDepth = (inView * Vec4(center, 1.0f)).z;
        item.mainTexture = material.MainTexture() ? material.MainTexture()->Id() : 0;
        item.topTexture = material.TopTexture() ? material.TopTexture()->Id() : 0;
        item.flags = static_cast<uint8_t>((material.Emissive() ? DrawItem::kEmissive : 0) |
                                          (material.BoxMapping() ? DrawItem::kBoxMapping : 0) |
                                          (glm::determinant(glm::mat3(world)) < 0.0f ? DrawItem::kMirrored : 0) |
                                          (underBlob ? DrawItem::kUnderBlob : 0));
        item.transparent = material.IsTransparent();
        m_items.push_back(item);
    }

    // Both halves are sorted next, so an unstable partition will do (and, unlike the stable one,
    // it needs no buffer).
    auto firstTransparent =
        std::partition(m_items.begin(), m_items.end(), [](const DrawItem& inItem) { return !inItem.transparent; });
    m_firstTransparent = static_cast<size_t>(firstTransparent - m_items.begin());
    std::sort(m_items.begin(), firstTransparent, OpaqueOrder);
    std::sort(firstTransparent, m_items.end(),
              [](const DrawItem& inA, const DrawItem& inB) { return inA.viewDepth > inB.viewDepth; });
}

} // namespace lj
