#include "ShadowPass.h"

#include "Shaders.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace lj {

namespace {
// Half the depth of the light's box: ledges spread far above and below the view.
constexpr float kDepthReach = 150.0f;
} // namespace

void ShadowPass::Init(int inSize, float inDistance) {
    m_size = inSize;
    m_distance = inDistance;
}

void ShadowPass::CompileAhead() {
    if (m_tried || m_compiledAhead) return;
    m_compiledAhead = true;
    (void)m_program.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
}

bool ShadowPass::Build() {
    if (m_tried) return m_framebuffer != 0;
    m_tried = true;
    if (!m_program.IsValid() && !m_program.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment)) {
        Log::Warning("Renderer: the shadow shader did not build; no sun shadows");
        return false;
    }
    m_uLightViewProjection = m_program.Uniform("uLightViewProjection");
    m_instances.Init();

    gl.GenTextures(1, &m_depth);
    gl.BindTexture(GL_TEXTURE_2D, m_depth);
    // Sixteen bits step through the light's box (2 * kDepthReach deep) in under 0.005 units, far
    // finer than the lookup's offset off the surface: the map takes half a 24-bit one's memory.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, m_size, m_size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                  nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    gl.GenFramebuffers(1, &m_framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("Renderer: a {}x{} shadow map is not available; no sun shadows", m_size, m_size);
        gl.DeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
    }
    return m_framebuffer != 0;
}

// Deletes the GL objects while their names are still known; Forget then zeroes them, so a second
// Release has nothing left to delete.
void ShadowPass::Release() {
    if (gl.IsLoaded()) {
        if (m_framebuffer != 0) gl.DeleteFramebuffers(1, &m_framebuffer);
        if (m_depth != 0) gl.DeleteTextures(1, &m_depth);
    }
    m_instances.Release();
    m_program.Release();
    Forget();
}

void ShadowPass::Forget() {
    m_program.Forget();
    m_instances.Forget();
    m_depth = m_framebuffer = 0;
    m_active = false;
    m_tried = false;
    m_compiledAhead = false;
}

// Gives the world-to-light matrix and the same matrix followed by the box projection. Draw uses
// both to choose casters and the second to render them.
void ShadowPass::Fit(const Camera& inAnchor, const Vec3& inLightDirection, Mat4& outView,
                     Mat4& outViewProjection) const {
    const Transform& eye = inAnchor.GetTransform();
    // Centre the area a little ahead of the camera, where the player looks.
    const Vec3 center = eye.Position() + glm::normalize(eye.Forward()) * (m_distance * 0.35f);
    // A light within about 8 degrees of vertical is nearly parallel to the Y axis, which could not
    // then fix the box's roll, so Z serves as up.
    const Vec3 up = std::abs(inLightDirection.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const Mat4 rotation = glm::mat4_cast(glm::conjugate(LookRotation(inLightDirection, up)));
    // Move the area in whole texels only, so shadow edges do not crawl as the camera moves.
    const float texel = m_distance / static_cast<float>(m_size);
    // Snapping happens in the light's axes, where x and y run along the map's sides. With 60 units
    // over 1024 texels a texel is 0.0586 units, so x = 10 becomes 170 texels, or 9.961.
    Vec3 c = Vec3(rotation * Vec4(center, 1.0f));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The translation is applied after the rotation because c is already in the light's axes; the
    // snapped centre lands on the origin.
    outView = glm::translate(Mat4(1.0f), -c) * rotation;
    const float h = m_distance * 0.5f;
    // The box is symmetric around that origin: a distance of 60 gives -30..30 across and -150..150
    // in depth.
    outViewProjection = glm::orthoLH_NO(-h, h, -h, h, -kDepthReach, kDepthReach) * outView;
}

void ShadowPass::FindCasters(const Scene& inScene, const Camera& inAnchor, const Vec3& inLightDirection,
                             RenderQueue& outCasters) const {
    Mat4 view;
    Mat4 viewProjection;
    Fit(inAnchor, inLightDirection, view, viewProjection);
    outCasters.BuildShadowCasters(inScene, view, viewProjection);
}

int ShadowPass::Draw(const Scene& inScene, const Camera* inAnchor, const Vec3& inLightDirection,
                     const MeshSet& inMeshes) {
    // Cleared first so that an early return cannot leave last frame's map marked as usable.
    m_active = false;
    // Nothing samples the map while it is not active: no need to empty it.
    if (inAnchor == nullptr || !Build()) return 0;
    Mat4 view;
    Mat4 viewProjection;
    Fit(*inAnchor, inLightDirection, view, viewProjection);
    m_queue.BuildShadowCasters(inScene, view, viewProjection);
    m_instances.Upload(m_queue);
    // Clip space -1..1 to map coordinates 0..1.
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    // The scale applies first, then the shift: -1 becomes -0.5 and then 0, while 1 becomes 0.5 and
    // then 1. Rendering itself keeps the unbiased matrix.
    m_shadowMatrix = bias * viewProjection;
    m_active = true;

    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.Viewport(0, 0, m_size, m_size);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    // The framebuffer has a depth attachment and no colour, so colour writes are off; they must be
    // restored below or later passes would draw nothing visible.
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    // Both faces: thin coins and the open cones under ledges cast shadows too; the slope offset
    // keeps lit faces from shadowing themselves.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(2.0f, 4.0f);
    m_program.Use();
    gl.UniformMatrix4fv(m_uLightViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));

    const auto& items = m_queue.Items();
    int drawCalls = 0;
    size_t start = 0;
    // Neighbouring items with the same mesh become one instanced draw. Meshes A A B give two
    // draws, starting at 0 and 2; a mesh split over separate runs costs a draw for each.
    while (start < items.size()) {
        size_t end = start + 1;
        while (end < items.size() && items[end].mesh == items[start].mesh) ++end;
        const GpuMesh& mesh = inMeshes[static_cast<size_t>(items[start].mesh)];
        // Item positions double as instance positions, so one upload serves the whole queue and
        // each run starts reading at its own first instance.
        mesh.PointInstances(m_instances.Name(), start);
        mesh.DrawInstanced(static_cast<int>(end - start));
        ++drawCalls;
        start = end;
    }
    gl.BindVertexArray(0);
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Enable(GL_CULL_FACE);
    return drawCalls;
}

// Unit 0 is made active again so that later texture binds do not replace the map on unit 3.
void ShadowPass::Bind() const {
    gl.ActiveTexture(GL_TEXTURE3);
    gl.BindTexture(GL_TEXTURE_2D, m_depth);
    gl.ActiveTexture(GL_TEXTURE0);
}

} // namespace lj
