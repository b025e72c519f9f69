#include "GlesRenderer.h"

#include "Camera.h"
#include "Light.h"
#include "Material.h"
#include "MeshRenderer.h"
#include "PngFile.h"
#include "RenderList.h"
#include "Sky.h"
#include "Window.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "gl/CanvasPass.h"
#include "gl/EffectPass.h"
#include "gl/FirstUseBudget.h"
#include "gl/GlApi.h"
#include "gl/GpuTextures.h"
#include "gl/LitPass.h"
#include "gl/PictureCopy.h"
#include "gl/SceneLighting.h"
#include "gl/ShadowPass.h"
#include "gl/SkyPass.h"
#include "gl/WorldTarget.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lj {

struct GlesRenderer::Gpu {
    MeshSet meshes;
    GpuTextures textures;
    LitPass lit;
    SkyPass sky;
    EffectPass effects;
    CanvasPass canvas;
    ShadowPass shadow;
    WorldTarget world;
    PictureCopy copy;
    FirstUseBudget firstUses;

    void Forget() {
        for (GpuMesh& mesh : meshes) mesh.Forget();
        textures.Forget();
        lit.Forget();
        sky.Forget();
        effects.Forget();
        canvas.Forget();
        shadow.Forget();
        world.Forget();
        copy.Forget();
    }
    void Release() {
        for (GpuMesh& mesh : meshes) mesh.Release();
        textures.Release();
        lit.Release();
        sky.Release();
        effects.Release();
        canvas.Release();
        shadow.Release();
        world.Release();
        copy.Release();
    }
};

GlesRenderer::GlesRenderer(Window& inWindow, const GlesRendererSettings& inSettings)
    : m_window(inWindow), m_settings(inSettings), m_gpu(std::make_unique<Gpu>()),
      m_quality({inSettings.shadows, inSettings.adaptiveShadows, inSettings.adaptiveResolution,
                 inSettings.smallestWorldScale}),
      m_alive(std::make_shared<bool>(true)) {
    m_cameras.reserve(16);
    // The window's events outlive this renderer: the listeners check that it still exists.
    std::weak_ptr<bool> alive = m_alive;
    m_window.ContextLost.AddListener([this, alive] {
        if (!alive.expired()) DropResources(false);
    });
    m_window.ContextRestored.AddListener([this, alive] {
        if (!alive.expired()) m_ready = CreateResources();
    });
    m_ready = m_window.HasContext() && CreateResources();
}

GlesRenderer::~GlesRenderer() { DropResources(m_window.HasContext()); }

bool GlesRenderer::CreateResources() {
    if (!gl.IsLoaded()) return false;
    for (int i = 0; i < kPrimitiveMeshCount; ++i)
        m_gpu->meshes[static_cast<size_t>(i)].Upload(PrimitiveGeometry::Build(static_cast<PrimitiveMesh>(i)));
    m_gpu->textures.Init();
    // Only the interface's first program is built now (the first frame is often all interface,
    // behind a splash): the others are built when first needed, each logging if it fails.
    m_gpu->lit.Init(&m_gpu->firstUses);
    m_gpu->shadow.Init(std::clamp(m_settings.shadowMapSize, 256, 4096), std::max(m_settings.shadowDistance, 1.0f));
    if (!m_gpu->canvas.Init(m_settings.fontPath)) {
        Log::Warning("Renderer: shaders did not build; nothing will be drawn");
        return false;
    }
    m_hasFrame = false;
    return true;
}

void GlesRenderer::PaceQuality() {
    const Clock& clock = m_settings.frameClock != nullptr ? *m_settings.frameClock : m_realClock;
    const double now = clock.Now() * 1000.0;
    // A kept frame's cost says nothing about drawing one.
    const double length = m_lastRenderAt < 0.0 || !m_lastDrew ? -1.0 : std::max(0.0, now - m_lastRenderAt - m_idleMs);
    m_lastRenderAt = now;
    m_idleMs = 0.0;
    // Loading and the hidden first drawing of a world say nothing about the frame rate.
    if (m_coveredFrames > 0) return;
    if (m_quality.FrameDrawn(length) == AdaptiveQuality::Change::WorldFullSize) m_gpu->world.Release();
}

void GlesRenderer::PaintAhead(const Scene& inScene) {
    m_gpu->sky.PaintAhead();
    for (const MeshRenderer* renderer : RenderList<MeshRenderer>::ItemsIn(inScene)) {
        const Material& material = renderer->GetMaterial();
        if (material.MainTexture()) material.MainTexture()->PaintAhead();
        if (material.TopTexture()) material.TopTexture()->PaintAhead();
    }
}

void GlesRenderer::CompileAhead(const RenderQueue& inQueue, const SceneLighting& inLighting, bool inSkyShown) {
    m_compiledSinceRelease = true;
    if (m_compileAheadShadows) m_gpu->shadow.CompileAhead();
    if (inSkyShown) {
        m_gpu->sky.CompileAhead();
        (void)m_gpu->copy.Build();
    }
    SceneLighting meant = inLighting;
    meant.shadows = m_compileAheadShadows;
    m_compileAheadLeft += m_gpu->lit.CompileAhead(inQueue, 0, inQueue.Items().size(), meant, m_gpu->textures);
}

void GlesRenderer::ReleaseCompilerMemory() {
    m_compiledSinceRelease = false;
    // The driver's shader compiler keeps megabytes (its built-in functions, its types) for the next
    // compile; the world is ready, so the next one is rare and may make them again.
    gl.ReleaseShaderCompiler();
#if defined(__GLIBC__)
    // What compiling freed stays resident in the allocator's arenas until handed back.
    malloc_trim(0);
#endif
}

void GlesRenderer::WaitForLastFrame() {
    if (m_frameDone == nullptr) return;
    // A second at most: a frame that takes longer is not worth a hang.
    gl.ClientWaitSync(static_cast<GLsync>(m_frameDone), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000u);
    gl.DeleteSync(static_cast<GLsync>(m_frameDone));
    m_frameDone = nullptr;
}

void GlesRenderer::DropResources(bool inContextAlive) {
    if (inContextAlive) {
        WaitForLastFrame();
        m_gpu->Release();
    } else {
        m_frameDone = nullptr;
        m_gpu->Forget();
    }
    m_ready = false;
    m_hasFrame = false;
    m_shadowlessReady = false;
    m_look.Forget();
}

int GlesRenderer::ScreenWidth() const { return m_window.DrawableWidth(); }

int GlesRenderer::ScreenHeight() const { return m_window.DrawableHeight(); }

namespace {

// A camera that paints every pixel of its target: a full viewport that is not depth-only (the
// sky, or its clear colour, fills what its objects leave).
bool FillsTarget(const Camera& inCamera) {
    const Viewport& v = inCamera.GetViewport();
    return inCamera.GetClearMode() != Camera::ClearMode::DepthOnly && v.x <= 0.0f && v.y <= 0.0f &&
           v.x + v.width >= 1.0f && v.y + v.height >= 1.0f;
}

// Where a camera draws in a target of that size, GL's way (rows from the bottom).
struct ViewPlace {
    int x, y, width, height;
    float aspect;
};

ViewPlace PlaceView(const Camera& inCamera, int inTargetWidth, int inTargetHeight, bool inIntoTexture) {
    const Viewport& v = inCamera.GetViewport();
    ViewPlace place{};
    place.x = static_cast<int>(std::lround(v.x * static_cast<float>(inTargetWidth)));
    place.width = std::max(1, static_cast<int>(std::lround(v.width * static_cast<float>(inTargetWidth))));
    place.height = std::max(1, static_cast<int>(std::lround(v.height * static_cast<float>(inTargetHeight))));
    // The viewport's top edge counts from the top; GL counts rows from the bottom. A texture's
    // row 0 is its top, so a camera drawing into one draws upside down (see DrawCamera).
    const int top = static_cast<int>(std::lround(v.y * static_cast<float>(inTargetHeight)));
    place.y = inIntoTexture ? top : inTargetHeight - top - place.height;
    place.aspect = static_cast<float>(place.width) / static_cast<float>(place.height);
    return place;
}

// How an item looks apart from where it is: its mesh, material and pictures.
uint64_t ItemState(const DrawItem& inItem) {
    const Material& m = *inItem.material;
    uint64_t h = FrameLook::kHashStart;
    auto mix = [&h](const auto& inValue) { h = FrameLook::Mix(h, &inValue, sizeof inValue); };
    mix(inItem.mesh);
    mix(inItem.flags);
    mix(inItem.transparent);
    mix(m.BaseColor());
    mix(m.Tiling());
    mix(m.Glossiness());
    mix(m.BoxMapping());
    mix(m.Emissive());
    for (const Texture* texture : {m.MainTexture().get(), m.TopTexture().get()}) {
        mix(texture != nullptr ? texture->Id() : uint64_t{0});
        mix(texture != nullptr ? texture->Revision() : 0u);
    }
    return h;
}

void DescribeItems(FrameLook& ioLook, const RenderQueue& inQueue) {
    for (const DrawItem& item : inQueue.Items())
        ioLook.Item(item.renderer, ItemState(item), item.world, RenderQueue::HalfSize(item.mesh));
}

void DescribeLighting(FrameLook& ioLook, const SceneLighting& inLighting) {
    ioLook.ExactValue(inLighting.lightDirection);
    ioLook.ExactValue(inLighting.lightColor);
    ioLook.ExactValue(inLighting.ambientSky);
    ioLook.ExactValue(inLighting.ambientGround);
    ioLook.ExactValue(inLighting.fog);
    ioLook.ExactValue(inLighting.fogColor);
    ioLook.ExactValue(inLighting.fogStart);
    ioLook.ExactValue(inLighting.fogEnd);
    ioLook.ExactValue(inLighting.blobCount);
    for (int i = 0; i < inLighting.blobCount; ++i) {
        ioLook.ExactValue(inLighting.blobs[static_cast<size_t>(i)]);
        ioLook.ExactValue(inLighting.blobParams[static_cast<size_t>(i)]);
    }
}

// The most a turn of the background about the vertical moves a pixel of the view, per degree: at
// the view's corners, where a perspective projection stretches most.
float PixelsPerDegree(const Mat4& inProjection, int inWidth, int inHeight) {
    const float sx = inProjection[0][0];
    const float sy = inProjection[1][1];
    const float focal = std::max(sx * 0.5f * static_cast<float>(inWidth), sy * 0.5f * static_cast<float>(inHeight));
    const float stretch = 1.0f + 1.0f / (sx * sx) + 1.0f / (sy * sy);
    return focal * stretch * glm::radians(1.0f);
}

} // namespace

void GlesRenderer::Render(Scene& ioScene) {
    m_pictureKept = false;
    if (!m_ready || m_skipping) return;
    const RenderStats shown = m_stats;
    RenderStats stats;
    stats.frames = m_stats.frames + 1;
    m_stats = stats;
    PaceQuality();
    // Atlases and pictures dropped by their owners free their GPU copies soon after.
    if (stats.frames % 120 == 0) m_gpu->textures.Sweep();
    // At most one frame in the driver's hands: the game's next frame runs while the last one is
    // drawn, but never further ahead (each frame queued holds its memory and adds latency).
    WaitForLastFrame();
    // Straight into the window's back buffer (SwapBuffers shows it): no copy of the whole frame.
    const int width = m_window.DrawableWidth();
    const int height = m_window.DrawableHeight();

    // The interface is laid out first: it may hide the whole world, and it says which camera
    // pictures it shows.
    CanvasPass& canvas = m_gpu->canvas;
    canvas.Prepare(ioScene, width, height);
    // Under a full-screen cover the world is not seen, but it is got ready there: from the cover's
    // second frame on it is drawn with at most one first use a frame (a texture, a program), so
    // that no frame pays for them all, until a frame needs none. The cover's first frame (the
    // launch's first frame, behind the splash) waits for none of that. A frame that is seen draws
    // everything at once.
    m_coveredFrames = canvas.CoversScreen() ? m_coveredFrames + 1 : 0;
    if (m_coveredFrames <= 1) m_worldReady = false;
    const bool warming = m_coveredFrames >= 2 && !m_worldReady;
    const bool drawWorld = m_coveredFrames == 0 || warming;
    m_gpu->firstUses.BeginFrame(warming ? 1 : FirstUseBudget::kUnlimited);
    if (warming && m_coveredFrames == 2) PaintAhead(ioScene);

    // Cameras into textures first (the screen may show them), then the screen ones, each by depth.
    m_cameras.clear();
    for (const Camera* camera : RenderList<Camera>::ItemsIn(ioScene)) {
        if (!camera->IsRunning()) continue;
        if (const auto& target = camera->TargetTexture()) {
            // A picture nobody looks at is not drawn: not shown by the interface and held by
            // nothing but its camera (a material showing it holds it too).
            if (!canvas.Shows(*target) && (!drawWorld || target.use_count() <= 1)) continue;
        } else if (!drawWorld) {
            continue;
        }
        m_cameras.push_back(camera);
    }
    std::sort(m_cameras.begin(), m_cameras.end(), [](const Camera* inA, const Camera* inB) {
        const bool aTexture = inA->TargetTexture() != nullptr;
        const bool bTexture = inB->TargetTexture() != nullptr;
        if (aTexture != bTexture) return aTexture;
        return inA->Depth() < inB->Depth();
    });

    // The sun's shadow follows the main camera (or the first one drawing to the screen).
    const Camera* anchor = nullptr;
    if (drawWorld) {
        anchor = Camera::Main(ioScene);
        if (anchor == nullptr || anchor->TargetTexture() != nullptr) {
            anchor = nullptr;
            for (const Camera* camera : m_cameras) {
                if (camera->TargetTexture() == nullptr) {
                    anchor = camera;
                    break;
                }
            }
        }
    }
    const Light* light = Light::Main(ioScene);
    const Vec3 lightDirection = light != nullptr ? light->Direction() : SceneLighting().lightDirection;
    // Sun shadows given up for slow frames stay until everything shown can be drawn without them
    // with no new program: meanwhile each frame gets one more ready (see DrawCamera), so that the
    // change costs no hitch and a device that never gives them up never builds those programs.
    // Behind a cover the world simply gets ready without them.
    const bool heldBack = m_quality.ShadowsHeldBack();
    if (!heldBack) m_shadowlessReady = false;
    m_compileAheadShadows = warming && m_settings.shadows && !heldBack && anchor != nullptr && !m_gpu->shadow.Failed();
    m_compileAheadLeft = 0;
    const bool sunShadows = m_settings.shadows && !(heldBack && (m_shadowlessReady || warming)) && anchor != nullptr &&
                            (m_gpu->shadow.IsBuilt() || m_gpu->firstUses.Spend());
    const bool preparing = sunShadows && heldBack && !warming;
    m_prepareAllowance = preparing ? 1 : 0;
    m_shadowlessLeft = 0;
    m_stats.sunShadows = sunShadows;

    // Cameras drawing to the screen draw into the smaller world buffer while frames are slow; it
    // is stretched over the window before the interface.
    bool screenCameras = false;
    for (const Camera* camera : m_cameras) screenCameras = screenCameras || !camera->TargetTexture();
    const bool smallerWorld = m_quality.WorldScale() < 1.0f && screenCameras;
    int worldWidth = width;
    int worldHeight = height;
    if (smallerWorld) {
        worldWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * m_quality.WorldScale())));
        worldHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * m_quality.WorldScale())));
    }

    // A frame that would look as the picture on screen is not drawn: the picture stays. Only a
    // picture drawn whole, and shown once since (swapped in by the loop), can stay. While a camera
    // moves (a run) no frame can, so none is told: the telling starts once the views hold still.
    const bool viewsStill = m_settings.keepStillFrames && ViewsHoldStill(worldWidth, worldHeight);
    // Nor before the quality has judged a first window of drawn frames: kept frames would leave it
    // guessing with the sun's shadows on through the menu's first seconds on a slow device.
    const bool described =
        viewsStill && !warming && m_quality.Settled() &&
        DescribeFrame(ioScene, anchor, sunShadows, lightDirection, width, height, worldWidth, worldHeight, drawWorld);
    // A picture that only moved stays until the still frames' interval is over (see stillFrameSeconds).
    m_pictureKept = described && m_hasFrame && m_window.SwapCount() == m_frameSwap + 1 &&
                    m_look.KeepsPicture(m_settings.stillFrameSeconds);
    m_lastDrew = !m_pictureKept;
    if (m_pictureKept) {
        m_stats = shown;
        m_stats.frames = stats.frames;
        m_stats.pictureKept = true;
        ++m_framesSinceCompile;
        ReleaseCompilerWhenIdle();
        return;
    }

    m_stats.drawCalls +=
        m_gpu->shadow.Draw(ioScene, sunShadows ? anchor : nullptr, glm::normalize(lightDirection), m_gpu->meshes);

    GLuint worldFramebuffer = 0;
    if (smallerWorld) {
        worldFramebuffer = m_gpu->world.Ensure(worldWidth, worldHeight);
        if (worldFramebuffer == 0) {
            worldWidth = width;
            worldHeight = height;
        }
    }

    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Whatever no camera covers stays a quiet dark blue rather than last frame's leftovers; a
    // camera or a cover that paints every pixel makes that clear pointless.
    bool framePainted = canvas.CoversScreen();
    for (const Camera* camera : m_cameras)
        framePainted = framePainted || (!camera->TargetTexture() && FillsTarget(*camera));
    if (!framePainted) {
        gl.ClearColor(0.08f, 0.10f, 0.14f, 1.0f);
        gl.ClearDepthf(1.0f);
        // The stretched world buffer covers the whole window: only it needs the clear.
        gl.BindFramebuffer(GL_FRAMEBUFFER, worldFramebuffer);
        gl.Viewport(0, 0, worldWidth, worldHeight);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (const Camera* camera : m_cameras) {
        if (const auto& target = camera->TargetTexture()) {
            const GLuint framebuffer = m_gpu->textures.Framebuffer(target);
            if (framebuffer == 0) continue;
            DrawCamera(ioScene, *camera, framebuffer, target->Width(), target->Height(), true);
        } else {
            DrawCamera(ioScene, *camera, worldFramebuffer, worldWidth, worldHeight, false);
        }
    }
    if (worldFramebuffer != 0) m_stats.drawCalls += m_gpu->world.ShowStretched(m_gpu->copy, width, height);

    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, width, height);
    const CanvasPass::Counts drawn = canvas.Draw(width, height, m_gpu->textures);
    m_stats.drawCalls += drawn.drawCalls;
    m_stats.canvasQuads = drawn.quads;
    m_stats.canvasPrograms = m_gpu->canvas.Builds();
    gl.Disable(GL_SCISSOR_TEST);
    // Hands the frame to the driver now (a swap that does nothing, offscreen, would not), and marks
    // its end for the next frame to wait on.
#ifndef __EMSCRIPTEN__
    m_frameDone = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif // a page may not block on the GPU (WebGL 2 waits only with no timeout); the browser paces frames itself
    gl.Flush();
    m_hasFrame = true;
    m_frameSwap = m_window.SwapCount();

    // What was drawn is on screen after the swap; a picture with something left out is not kept.
    if (described && !m_gpu->firstUses.RefusedAny())
        m_look.Shown();
    else
        m_look.Forget();

    m_stats.firstUses = m_gpu->firstUses.Spent();
    const bool compiled = m_stats.firstUses > 0 || canvas.Builds() != m_canvasBuildsSeen;
    m_canvasBuildsSeen = canvas.Builds();
    m_compiledSinceRelease = m_compiledSinceRelease || compiled;
    m_framesSinceCompile = compiled ? 0 : m_framesSinceCompile + 1;
    if (warming && !m_gpu->firstUses.RefusedAny()) {
        m_worldReady = true;
        m_shadowlessReady = heldBack;
    }
    // Ready to leave sun shadows out once nothing is left to get ready (this frame made the last).
    if (preparing && m_shadowlessLeft == 0) m_shadowlessReady = true;
    ReleaseCompilerWhenIdle();
}

void GlesRenderer::ReleaseCompilerWhenIdle() {
    // Whenever a new screen or level has drawn its first things, the compiler's memory goes back:
    // after a moment without compiles, so that a burst of them (a screen's shapes, one a frame) is
    // one hand-back, not many. Behind a cover, where the world gets ready a first use a frame and
    // nothing is seen, it goes back once every program the view needs is compiled (see
    // CompileAhead), and after each frame from then on: what the compiler keeps (its built-in
    // functions alone are megabytes) is then never held on top of all the world's textures and
    // the rasteriser's code for its programs.
    if (m_compiledSinceRelease &&
        ((m_coveredFrames >= 2 && m_compileAheadLeft == 0) || m_framesSinceCompile >= kFramesBeforeCompilerRelease))
        ReleaseCompilerMemory();
}

bool GlesRenderer::ViewsHoldStill(int inWorldWidth, int inWorldHeight) {
    uint64_t views = FrameLook::kHashStart;
    for (const Camera* camera : m_cameras) {
        const ViewPlace place = PlaceView(*camera, inWorldWidth, inWorldHeight, camera->TargetTexture() != nullptr);
        const Mat4 viewProjection = camera->ProjectionMatrix(place.aspect) * camera->ViewMatrix();
        views = FrameLook::Mix(views, &viewProjection, sizeof viewProjection);
        views = FrameLook::Mix(views, &place, sizeof place);
    }
    const bool still = views == m_lastViews;
    m_lastViews = views;
    return still;
}

bool GlesRenderer::DescribeFrame(Scene& ioScene, const Camera* inAnchor, bool inSunShadows,
                                 const Vec3& inLightDirection, int inWidth, int inHeight, int inWorldWidth,
                                 int inWorldHeight, bool inDrawWorld) {
    for (const Camera* camera : m_cameras)
        if (camera->TargetTexture() != nullptr) return false;
    if (inDrawWorld && EffectPass::HasAnything(ioScene)) return false;
    FrameLook& look = m_look;
    // In the scene's time, which its motion follows.
    look.Begin(ioScene.Time().time);
    look.ExactValue(inWidth);
    look.ExactValue(inHeight);
    look.ExactValue(inWorldWidth);
    look.ExactValue(inWorldHeight);
    look.ExactValue(inDrawWorld);
    look.ExactValue(inSunShadows);
    m_gpu->canvas.Describe(look);
    if (!inDrawWorld) return true;
    if (inSunShadows && inAnchor != nullptr) {
        // A shadow moves about as far as its caster: seen through the camera the map follows.
        const ViewPlace place = PlaceView(*inAnchor, inWorldWidth, inWorldHeight, false);
        look.View(inAnchor->ProjectionMatrix(place.aspect) * inAnchor->ViewMatrix(), place.width, place.height);
        look.ExactValue(inLightDirection);
        m_gpu->shadow.FindCasters(ioScene, *inAnchor, glm::normalize(inLightDirection), m_queue);
        DescribeItems(look, m_queue);
    }
    const Sky* sky = Sky::Current(ioScene);
    for (const Camera* camera : m_cameras) {
        const ViewPlace place = PlaceView(*camera, inWorldWidth, inWorldHeight, false);
        const Mat4 projection = camera->ProjectionMatrix(place.aspect);
        look.View(projection * camera->ViewMatrix(), place.width, place.height);
        look.ExactValue(place.x);
        look.ExactValue(place.y);
        const Camera::ClearMode mode = camera->GetClearMode();
        look.ExactValue(mode);
        look.ExactValue(camera->ClearColor());
        DescribeLighting(look, SceneLighting::Gather(ioScene, camera->GetTransform().Position()));
        if (sky != nullptr && mode == Camera::ClearMode::Sky) {
            look.ExactValue(sky->TopColor());
            look.ExactValue(sky->HorizonColor());
            look.ExactValue(sky->BottomColor());
            look.ExactValue(sky->CloudCover());
            if (camera->IsOrthographic())
                look.ExactValue(sky->Rotation());
            else
                // The sky is painted a quarter size and stretched, smooth: in its own pixels.
                look.Turn(sky->Rotation(), PixelsPerDegree(projection, place.width, place.height) /
                                               static_cast<float>(SkyPass::kScaleDown));
        }
        m_queue.Build(ioScene, *camera, place.aspect);
        DescribeItems(look, m_queue);
    }
    return true;
}

void GlesRenderer::DrawCamera(Scene& ioScene, const Camera& inCamera, unsigned inFramebuffer, int inTargetWidth,
                              int inTargetHeight, bool inIntoTexture) {
    const ViewPlace place = PlaceView(inCamera, inTargetWidth, inTargetHeight, inIntoTexture);
    const int x = place.x;
    const int y = place.y;
    const int width = place.width;
    const int height = place.height;
    const float aspect = place.aspect;

    Mat4 projection = inCamera.ProjectionMatrix(aspect);
    if (inIntoTexture) projection = glm::scale(Mat4(1.0f), Vec3(1.0f, -1.0f, 1.0f)) * projection;
    const Mat4 viewProjection = projection * inCamera.ViewMatrix();
    const Vec3 eye = inCamera.GetTransform().Position();
    SceneLighting lighting = SceneLighting::Gather(ioScene, eye);
    const ShadowPass& shadow = m_gpu->shadow;
    lighting.shadows = shadow.IsActive();
    lighting.shadowMatrix = shadow.ShadowMatrix();
    lighting.shadowNormalOffset = shadow.NormalOffset();

    const Sky* sky = Sky::Current(ioScene);
    const Camera::ClearMode mode = inCamera.GetClearMode();
    // The sky is painted small before the view's own drawing, and stretched over what its opaque
    // objects leave of the view after them.
    const bool skyShown = sky != nullptr && mode == Camera::ClearMode::Sky;
    const bool skyWasBuilt = m_gpu->sky.IsBuilt();
    const bool skyReady =
        skyShown &&
        (skyWasBuilt || (!(m_gpu->sky.IsPaintingAhead() && m_gpu->firstUses.Defer()) && m_gpu->firstUses.Spend()));
    const int skyCalls = skyReady ? m_gpu->sky.Paint(*sky, viewProjection, -lighting.lightDirection,
                                                     lighting.lightColor, width, height, m_gpu->textures)
                                  : 0;
    // Painting and stretching are a first use each: a frame that got ready to paint, unseen, leaves
    // the stretch to a later one (and clears instead), which spends its one first use on it.
    const bool skyFills =
        skyCalls > 0 && m_gpu->copy.Build() &&
        (m_gpu->sky.HasSpread() || (skyWasBuilt ? m_gpu->firstUses.Spend() : !m_gpu->firstUses.Defer()));
    m_stats.drawCalls += skyCalls;

    gl.BindFramebuffer(GL_FRAMEBUFFER, inFramebuffer);
    gl.Viewport(x, y, width, height);
    gl.Scissor(x, y, width, height);
    gl.Enable(GL_SCISSOR_TEST);

    m_queue.Build(ioScene, inCamera, aspect);
    if (m_coveredFrames >= 2 && !m_worldReady) CompileAhead(m_queue, lighting, skyShown);
    LitPass& lit = m_gpu->lit;
    lit.Upload(m_queue);
    if (m_prepareAllowance > 0 && !inIntoTexture && mode != Camera::ClearMode::DepthOnly) {
        // The runs still to get ready for sun shadows to go, drawn into one pixel before the clear:
        // the view's own clear, sky or objects paint over it.
        gl.Scissor(x, y, 1, 1);
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
        SceneLighting shadowless = lighting;
        shadowless.shadows = false;
        m_shadowlessLeft += lit.Prepare(m_queue, 0, m_queue.FirstTransparent(), viewProjection, eye, shadowless, false,
                                        m_prepareAllowance, m_gpu->textures, m_gpu->meshes);
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.DepthMask(GL_FALSE);
        m_shadowlessLeft += lit.Prepare(m_queue, m_queue.FirstTransparent(), m_queue.Items().size(), viewProjection,
                                        eye, shadowless, false, m_prepareAllowance, m_gpu->textures, m_gpu->meshes);
        gl.Disable(GL_BLEND);
        gl.FrontFace(GL_CCW);
        gl.Scissor(x, y, width, height);
    }

    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    // The sky covers every pixel: no colour to clear under it.
    if (mode != Camera::ClearMode::DepthOnly && !skyFills) {
        const Vec4& c = inCamera.ClearColor();
        gl.ClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    gl.DepthMask(GL_TRUE);
    gl.ClearDepthf(1.0f);
    gl.Clear(clear);

    shadow.Bind();
    m_stats.cameras += 1;
    m_stats.objectsDrawn += static_cast<int>(m_queue.Items().size());
    m_stats.objectsCulled += m_queue.CulledCount();
    m_stats.blobShadows = std::max(m_stats.blobShadows, lighting.blobCount);

    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Disable(GL_BLEND);

    m_stats.drawCalls += lit.Draw(m_queue, 0, m_queue.FirstTransparent(), viewProjection, eye, lighting, inIntoTexture,
                                  m_gpu->textures, m_gpu->meshes);
    // The sky where the opaque objects left the far plane, before anything is blended over it.
    if (skyFills) m_stats.drawCalls += m_gpu->sky.Spread(m_gpu->copy);

    const Transform& view = inCamera.GetTransform();
    const EffectPass::Counts effects = m_gpu->effects.Draw(ioScene, viewProjection, eye, glm::normalize(view.Right()),
                                                           glm::normalize(view.Up()), lighting, m_gpu->textures);
    m_stats.drawCalls += effects.drawCalls;
    m_stats.particles += effects.particles;

    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    m_stats.drawCalls += lit.Draw(m_queue, m_queue.FirstTransparent(), m_queue.Items().size(), viewProjection, eye,
                                  lighting, inIntoTexture, m_gpu->textures, m_gpu->meshes);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
    gl.FrontFace(GL_CCW);
}

bool GlesRenderer::ReadPixels(std::vector<uint8_t>& outRgba, int& outWidth, int& outHeight) {
    if (!m_ready || !m_hasFrame) return false;
    if (m_window.SwapCount() != m_frameSwap) {
        Log::Warning("Renderer: the last frame was already shown; read it before Window::SwapBuffers");
        return false;
    }
    outWidth = m_window.DrawableWidth();
    outHeight = m_window.DrawableHeight();
    const size_t row = static_cast<size_t>(outWidth) * 4u;
    outRgba.resize(row * static_cast<size_t>(outHeight));
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, outWidth, outHeight, GL_RGBA, GL_UNSIGNED_BYTE, outRgba.data());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL hands rows from the bottom up.
    for (int y = 0; y < outHeight / 2; ++y)
        std::swap_ranges(outRgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)),
                         outRgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y + 1)),
                         outRgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(outHeight - 1 - y)));
    return true;
}

bool GlesRenderer::SaveScreenshot(const std::string& inPath) {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!ReadPixels(pixels, width, height)) {
        Log::Warning("Screenshot '{}' not written: no frame has been drawn yet", inPath);
        return false;
    }
    // The picture is opaque whatever blending left in the alpha channel.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!WritePng(inPath, width, height, pixels)) return false;
    Log::Info("Screenshot saved to '{}' ({}x{})", inPath, width, height);
    return true;
}

} // namespace lj
