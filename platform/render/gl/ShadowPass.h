#pragma once

#include "InstanceBuffer.h"
#include "LitPass.h"
#include "ShaderProgram.h"
#include "core/Math.h"
#include "render/RenderQueue.h"

namespace lj {

class Scene;
class Camera;

// The sun's shadow: a depth map seen from the light over a square area around where the main
// camera looks, drawn once a frame from every shadow-casting renderer there. Lit passes read it
// through Bind(); outside the area nothing is shadowed (it fades out toward its border).
class ShadowPass {
public:
    // inSize: the map's side in texels; inDistance: the side of the shadowed area, world units.
    // The map and its program are made at the first Draw with an anchor.
    void Init(int inSize, float inDistance);
    void Release();
    void Forget();

    // Draws the map for this frame around inAnchor's view; returns the draw calls made. With no
    // anchor nothing is drawn and IsActive() is false (no shadows). Changes the bound framebuffer
    // and viewport.
    int Draw(const Scene& inScene, const Camera* inAnchor, const Vec3& inLightDirection, const MeshSet& inMeshes);

    // What Draw would draw the map from this frame, into outCasters, without drawing it.
    void FindCasters(const Scene& inScene, const Camera& inAnchor, const Vec3& inLightDirection,
                     RenderQueue& outCasters) const;

    // Puts the map on texture unit 3 for the lit pass.
    void Bind() const;
    bool IsActive() const { return m_active; }
    // The program and the map were made (or tried): drawing is no first use any more.
    bool IsBuilt() const { return m_tried; }
    // Tried and refused (its program or its map): no sun shadows.
    bool Failed() const { return m_tried && m_framebuffer == 0; }
    // Compiles the program now, with nothing drawn and no first use made: the renderer compiles
    // every program a covered screen will need in one go (see GlesRenderer::CompileAhead).
    void CompileAhead();
    // World to map coordinates (0..1 in x, y and depth).
    const Mat4& ShadowMatrix() const { return m_shadowMatrix; }
    // How far lookups step off a surface along its normal, world units (about a texel).
    float NormalOffset() const { return m_distance / static_cast<float>(m_size) * 1.5f; }
    int CasterCount() const { return static_cast<int>(m_queue.Items().size()); }

private:
    // Makes the program and the map once; false (logged) when either is refused.
    bool Build();
    void Fit(const Camera& inAnchor, const Vec3& inLightDirection, Mat4& outView, Mat4& outViewProjection) const;

    ShaderProgram m_program;
    bool m_compiledAhead = false;
    InstanceBuffer m_instances;
    RenderQueue m_queue;
    GLuint m_depth = 0;
    GLuint m_framebuffer = 0;
    int m_size = 1024;
    float m_distance = 60.0f;
    bool m_active = false;
    bool m_tried = false;
    Mat4 m_shadowMatrix{1.0f};
    GLint m_uLightViewProjection = -1;
};

} // namespace lj
