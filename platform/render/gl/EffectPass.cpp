#include "EffectPass.h"

#include "GpuTextures.h"
#include "SceneLighting.h"
#include "Shaders.h"
#include "animation/ParticleEffect.h"
#include "animation/Trail.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "render/ParticleRenderer.h"
#include "render/RenderList.h"
#include "render/TrailRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace lj {

namespace {

// Makes the program current first, since the uniform calls act on the current program. It stays
// current on return, and Draw relies on that for the uniforms it adds.
void SetCommonUniforms(const ShaderProgram& inProgram, const Mat4& inViewProjection, const Vec3& inEye,
                       const SceneLighting& inLighting) {
    inProgram.Use();
    gl.UniformMatrix4fv(inProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(inViewProjection));
    gl.Uniform3fv(inProgram.Uniform("uCameraPosition"), 1, glm::value_ptr(inEye));
    // The third component is a switch, 1 for fog and 0 for none.
    gl.Uniform3f(inProgram.Uniform("uFog"), inLighting.fogStart, inLighting.fogEnd, inLighting.fog ? 1.0f : 0.0f);
    gl.Uniform3fv(inProgram.Uniform("uFogColor"), 1, glm::value_ptr(inLighting.fogColor));
    gl.Uniform1i(inProgram.Uniform("uTexture"), 0);
}

} // namespace

bool EffectPass::Build() {
    // Later calls answer from the first attempt, so a failed build is neither repeated nor logged
    // again until Forget.
    if (m_tried) return m_particleProgram.IsValid() && m_ribbonProgram.IsValid();
    m_tried = true;
    // Both programs are required: if the particle one fails the ribbon one is not attempted, and
    // neither kind of effect is drawn.
    if (!m_particleProgram.Build("particles", shaders::kParticleVertex, shaders::kEffectFragment) ||
        !m_ribbonProgram.Build("trails", shaders::kRibbonVertex, shaders::kEffectFragment)) {
        Log::Warning("Renderer: the particle and trail shaders did not build; effects are not drawn");
        return false;
    }
    // Forget keeps this texture, so a rebuild after a lost context reuses it. It stands in for
    // particle renderers that have no texture.
    if (!m_glow) m_glow = Texture::SoftDisc("ParticleGlow", 64);

    gl.GenVertexArrays(1, &m_particleVao);
    gl.GenBuffers(1, &m_particleBuffer);
    gl.BindVertexArray(m_particleVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_particleBuffer);
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    // A divisor of 1 advances the attribute once per instance, so the four corners of a sprite
    // read the same particle. The pointers are not set here because Draw sets them for each span.
    gl.VertexAttribDivisor(0, 1);
    gl.VertexAttribDivisor(1, 1);

    gl.GenVertexArrays(1, &m_ribbonVao);
    gl.GenBuffers(1, &m_ribbonBuffer);
    gl.BindVertexArray(m_ribbonVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_ribbonBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(RibbonVertex));
    gl.EnableVertexAttribArray(0);
    // These pointers stay fixed: a ribbon span picks its start through the first vertex of
    // DrawArrays.
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RibbonVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RibbonVertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RibbonVertex, color)));
    gl.BindVertexArray(0);

    m_particleCapacity = m_ribbonCapacity = 0;
    m_particles.reserve(2048);
    m_ribbon.reserve(1024);
    m_particleSpans.reserve(64);
    m_ribbonSpans.reserve(16);
    return true;
}

// Deletes the GL names while the functions are loaded, then Forget zeroes them, so calling it
// twice is harmless.
void EffectPass::Release() {
    if (gl.IsLoaded()) {
        if (m_particleVao != 0) gl.DeleteVertexArrays(1, &m_particleVao);
        if (m_ribbonVao != 0) gl.DeleteVertexArrays(1, &m_ribbonVao);
        if (m_particleBuffer != 0) gl.DeleteBuffers(1, &m_particleBuffer);
        if (m_ribbonBuffer != 0) gl.DeleteBuffers(1, &m_ribbonBuffer);
    }
    m_particleProgram.Release();
    m_ribbonProgram.Release();
    Forget();
}

// Drops the vertex array and buffer names without deleting them, for a context that no longer
// exists.
void EffectPass::Forget() {
    m_particleProgram.Forget();
    m_ribbonProgram.Forget();
    m_particleVao = m_particleBuffer = m_ribbonVao = m_ribbonBuffer = 0;
    m_particleCapacity = m_ribbonCapacity = 0;
    m_tried = false;
}

// Leaves inBuffer bound, which the upload after it depends on. Reallocating discards the old
// contents, so the caller must upload everything again. For 100 particles of 32 bytes, 3200 needed
// becomes 4800 reserved, enough for 150.
void EffectPass::Grow(GLuint inBuffer, size_t inBytes, size_t& ioCapacity) {
    gl.BindBuffer(GL_ARRAY_BUFFER, inBuffer);
    if (inBytes > ioCapacity) {
        ioCapacity = inBytes * 3 / 2;
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ioCapacity), nullptr, GL_STREAM_DRAW);
    }
}

void EffectPass::SetBlend(bool inAdditive) {
    if (inAdditive)
        gl.BlendFunc(GL_ONE, GL_ONE);
    else
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

bool EffectPass::HasAnything(const Scene& inScene) {
    for (const ParticleRenderer* renderer : RenderList<ParticleRenderer>::ItemsIn(inScene)) {
        const ParticleEffect* effect = renderer->Effect();
        if (renderer->IsRunning() && effect != nullptr && effect->AliveCount() > 0) return true;
    }
    for (const TrailRenderer* renderer : RenderList<TrailRenderer>::ItemsIn(inScene)) {
        const Trail* trail = renderer->GetTrail();
        if (renderer->IsRunning() && trail != nullptr && trail->PointCount() > 0 && trail->WidthScale() > 0.0f)
            return true;
    }
    return false;
}

// Packs the visible particles of all running renderers into one array, so a single upload serves
// every span.
void EffectPass::GatherParticles(const Scene& inScene) {
    m_particles.clear();
    m_particleSpans.clear();
    for (const ParticleRenderer* renderer : RenderList<ParticleRenderer>::ItemsIn(inScene)) {
        if (!renderer->IsRunning()) continue;
        const ParticleEffect* effect = renderer->Effect();
        if (effect == nullptr || effect->AliveCount() == 0) continue;
        const int first = static_cast<int>(m_particles.size());
        for (const ParticleEffect::Particle& p : effect->Particles())
            if (p.size > 0.0f && p.colour.a > 0.0f) m_particles.push_back({Vec4(p.position, p.size), p.colour});
        const int count = static_cast<int>(m_particles.size()) - first;
        // A renderer whose particles are all invisible gets no span, and so causes no empty draw
        // call.
        if (count > 0)
            m_particleSpans.push_back(
                {&renderer->GetTexture(), renderer->GetBlend() == ParticleRenderer::Blend::Additive, first, count});
    }
}

// Adds the two edge points of the ribbon at one position, offset at right angles to both the trail
// and the line to the eye, so the flat side faces the camera. With the tangent along x and the eye
// on z, a width of 2 puts them at y = 1 and y = -1.
void EffectPass::AddRibbonPoint(const Vec3& inPosition, const Vec3& inTangent, float inWidth, const Vec4& inColor,
                                float inU, const Vec3& inEye, const Vec3& inRight) {
    Vec3 side = glm::cross(inTangent, inEye - inPosition);
    const float length = glm::length(side);
    // The cross product vanishes when the tangent is zero or points straight at the eye; the
    // camera's right axis then avoids a division by zero.
    side = length > 1e-6f ? side / length : inRight;
    const Vec3 half = side * (inWidth * 0.5f);
    m_ribbon.push_back({inPosition - half, Vec2(inU, 0.0f), inColor});
    m_ribbon.push_back({inPosition + half, Vec2(inU, 1.0f), inColor});
}

void EffectPass::GatherRibbons(const Scene& inScene, const Vec3& inEye, const Vec3& inRight) {
    m_ribbon.clear();
    m_ribbonSpans.clear();
    for (const TrailRenderer* renderer : RenderList<TrailRenderer>::ItemsIn(inScene)) {
        if (!renderer->IsRunning()) continue;
        const Trail* trail = renderer->GetTrail();
        if (trail == nullptr || trail->PointCount() == 0 || trail->WidthScale() <= 0.0f) continue;
        const size_t points = trail->PointCount();
        // The ribbon ends at the object itself, even between recorded points.
        const Vec3 head = trail->GetTransform().Position();
        // A head lying on the last recorded point is left out, as it would add a segment of no
        // length. The last index is valid because empty trails were skipped above.
        const bool addHead = glm::length(head - trail->PointAt(points - 1).position) > 1e-4f;
        const size_t total = points + (addHead ? 1 : 0);
        // A strip needs two points to have any area, and the u formula below divides by total - 1.
        if (total < 2) continue;
        auto positionAt = [&](size_t inIndex) { return inIndex < points ? trail->PointAt(inIndex).position : head; };
        const int first = static_cast<int>(m_ribbon.size());
        for (size_t i = 0; i < total; ++i) {
            // The direction runs from the previous point to the next, which smooths the bends; the
            // first and last points use their single neighbour. Its length does not matter, since
            // AddRibbonPoint normalises the result.
            const Vec3 tangent = positionAt(i + 1 < total ? i + 1 : i) - positionAt(i > 0 ? i - 1 : i);
            const bool isHead = i >= points;
            // The head has no recorded entry, so WidthAt and ColourAt cannot be asked for it; it
            // takes the trail's start values.
            const float width = isHead ? trail->GetSettings().startWidth * trail->WidthScale() : trail->WidthAt(i);
            const Vec4 color = isHead ? trail->GetSettings().startColour : trail->ColourAt(i);
            // u falls from 1 at the first recorded point to 0 at the object's end: five points
            // give 1, 0.75, 0.5, 0.25 and 0.
            const float u = 1.0f - static_cast<float>(i) / static_cast<float>(total - 1);
            AddRibbonPoint(positionAt(i), tangent, width, color, u, inEye, inRight);
        }
        m_ribbonSpans.push_back({&renderer->GetTexture(), renderer->GetBlend() == TrailRenderer::Blend::Additive, first,
                                 static_cast<int>(m_ribbon.size()) - first});
    }
}

EffectPass::Counts EffectPass::Draw(const Scene& inScene, const Mat4& inViewProjection, const Vec3& inEye,
                                    const Vec3& inRight, const Vec3& inUp, const SceneLighting& inLighting,
                                    GpuTextures& ioTextures) {
    Counts counts;
    GatherParticles(inScene);
    GatherRibbons(inScene, inEye, inRight);
    // Returns before any GL state is touched, so a scene without effects costs only the gathering.
    if (m_particleSpans.empty() && m_ribbonSpans.empty()) return counts;
    if (!Build()) return counts;

    // The depth test is left as the caller set it; it must be on for opaque objects to hide
    // effects behind them.
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.ActiveTexture(GL_TEXTURE0);

    // Ribbons go first, so particles blend over the trails.
    if (!m_ribbonSpans.empty()) {
        SetCommonUniforms(m_ribbonProgram, inViewProjection, inEye, inLighting);
        Grow(m_ribbonBuffer, m_ribbon.size() * sizeof(RibbonVertex), m_ribbonCapacity);
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_ribbon.size() * sizeof(RibbonVertex)),
                         m_ribbon.data());
        gl.BindVertexArray(m_ribbonVao);
        for (const Span& span : m_ribbonSpans) {
            SetBlend(span.additive);
            gl.Uniform1i(m_ribbonProgram.Uniform("uAdditive"), span.additive ? 1 : 0);
            gl.BindTexture(GL_TEXTURE_2D, ioTextures.Get(*span.texture));
            // One call per span keeps separate trails from being joined into a single strip.
            gl.DrawArrays(GL_TRIANGLE_STRIP, span.first, span.count);
            ++counts.drawCalls;
        }
    }

    if (!m_particleSpans.empty()) {
        SetCommonUniforms(m_particleProgram, inViewProjection, inEye, inLighting);
        gl.Uniform3fv(m_particleProgram.Uniform("uCameraRight"), 1, glm::value_ptr(inRight));
        gl.Uniform3fv(m_particleProgram.Uniform("uCameraUp"), 1, glm::value_ptr(inUp));
        Grow(m_particleBuffer, m_particles.size() * sizeof(ParticleVertex), m_particleCapacity);
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_particles.size() * sizeof(ParticleVertex)),
                         m_particles.data());
        gl.BindVertexArray(m_particleVao);
        const auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
        for (const Span& span : m_particleSpans) {
            // The span's start is applied by moving the attribute pointers, since the instanced
            // call below takes no first instance. A span starting at particle 100 begins at byte
            // 3200. This needs the particle buffer bound, which Grow has done.
            const size_t base = static_cast<size_t>(span.first) * sizeof(ParticleVertex);
            gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base));
            gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<void*>(base + offsetof(ParticleVertex, color)));
            SetBlend(span.additive);
            gl.Uniform1i(m_particleProgram.Uniform("uAdditive"), span.additive ? 1 : 0);
            const std::shared_ptr<Texture>& texture = *span.texture ? *span.texture : m_glow;
            gl.BindTexture(GL_TEXTURE_2D, ioTextures.Get(texture));
            // Four strip vertices form one sprite, repeated for each particle in the span.
            gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, span.count);
            ++counts.drawCalls;
            counts.particles += span.count;
        }
    }

    gl.BindVertexArray(0);
    // Culling and depth writes are switched on whatever they were before, while blending stays
    // enabled with the last span's function.
    gl.Enable(GL_CULL_FACE);
    gl.DepthMask(GL_TRUE);
    return counts;
}

} // namespace lj
