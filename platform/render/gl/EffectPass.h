#pragma once

#include "ShaderProgram.h"
#include "core/Math.h"
#include "render/Texture.h"

#include <memory>
#include <vector>

namespace lj {

class Scene;
class GpuTextures;
struct SceneLighting;

// Draws particle effects (camera-facing sprites, instanced) and trails (ribbons turned to the
// camera) after the opaque objects: depth tested against them, writing no depth. Its programs
// and buffers are made the first time there is something to draw.
class EffectPass {
public:
    void Release();
    void Forget();

    struct Counts {
        int drawCalls = 0;
        int particles = 0;
    };
    // True when inScene has a particle or a trail to draw: they change from frame to frame.
    static bool HasAnything(const Scene& inScene);
    // inRight and inUp: the camera's world axes.
    Counts Draw(const Scene& inScene, const Mat4& inViewProjection, const Vec3& inEye, const Vec3& inRight,
                const Vec3& inUp, const SceneLighting& inLighting, GpuTextures& ioTextures);

private:
    // Makes the programs and buffers once; false (logged) when the programs do not build.
    bool Build();

    struct ParticleVertex {
        Vec4 centerSize;
        Vec4 color;
    };
    struct RibbonVertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };
    struct Span {
        const std::shared_ptr<Texture>* texture;
        bool additive;
        int first;
        int count;
    };
    void GatherParticles(const Scene& inScene);
    void GatherRibbons(const Scene& inScene, const Vec3& inEye, const Vec3& inRight);
    void AddRibbonPoint(const Vec3& inPosition, const Vec3& inTangent, float inWidth, const Vec4& inColor, float inU,
                        const Vec3& inEye, const Vec3& inRight);
    static void SetBlend(bool inAdditive);
    static void Grow(GLuint inBuffer, size_t inBytes, size_t& ioCapacity);

    ShaderProgram m_particleProgram;
    ShaderProgram m_ribbonProgram;
    GLuint m_particleVao = 0;
    GLuint m_particleBuffer = 0;
    size_t m_particleCapacity = 0;
    GLuint m_ribbonVao = 0;
    GLuint m_ribbonBuffer = 0;
    size_t m_ribbonCapacity = 0;
    std::vector<ParticleVertex> m_particles;
    std::vector<RibbonVertex> m_ribbon;
    std::vector<Span> m_particleSpans;
    std::vector<Span> m_ribbonSpans;
    std::shared_ptr<Texture> m_glow;
    bool m_tried = false;
};

} // namespace lj
