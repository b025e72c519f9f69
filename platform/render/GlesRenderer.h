#pragma once

#include "AdaptiveQuality.h"
#include "FrameLook.h"
#include "RenderQueue.h"
#include "Renderer.h"
#include "core/Clock.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lj {

class Window;
class Camera;
class Scene;
struct SceneLighting;

struct GlesRendererSettings {
    // The interface's font; empty: DejaVu Sans Bold, then DejaVu Sans, from fonts-dejavu-core.
    std::string fontPath;
    // The sun's shadows from renderers flagged to cast them, over a square area of shadowDistance
    // world units around where the main camera looks, in a map of shadowMapSize texels a side.
    bool shadows = true;
    int shadowMapSize = 512;
    float shadowDistance = 45.0f;
    // A device too slow for them keeps its frame rate instead: while frames take longer than a
    // 60 Hz screen allows, the sun's shadows are left out (with a log line; blob shadows stay),
    // once the programs to draw without them are ready (one a frame, while still drawing with
    // them), and they come back once frames are quick again.
    bool adaptiveShadows = true;
    // Next, while frames are still slower than a 60 Hz screen allows (sun shadows already left
    // out, or not wanted), the world is drawn at fewer pixels and stretched over the window (with
    // a log line): a fifth less each way at each step, down to smallestWorldScale of the window's
    // size. The interface stays sharp. Full size comes back once frames are quick again.
    bool adaptiveResolution = true;
    float smallestWorldScale = 0.6f;
    // A frame that would look as the picture on screen (see FrameLook: nothing moved by half a
    // pixel since it was drawn, the interface the same) is not drawn again: the picture stays and
    // the frame costs next to nothing. The loop then must not swap (see PictureKept).
    bool keepStillFrames = false;
    // With keepStillFrames, while the views hold still and only objects moved (or the sky turned)
    // since the picture on screen was drawn, a new one is drawn at most every stillFrameSeconds
    // of the scene's time (0: as soon as a move shows): a menu's idle motion then costs at most
    // that many frames a second. A change of the interface or a view is drawn at once.
    double stillFrameSeconds = 0.0;
    // Where frame lengths are read from; nullptr: the real clock. Must outlive the renderer.
    const Clock* frameClock = nullptr;
};

// The game's renderer on OpenGL ES 3: lit, textured primitives with per-object materials, the sky,
// fog, blob shadows, particles and trails, cameras drawing into textures (the minimap), then the
// canvas of the scene's UiSystem on top (whose screen size it keeps equal to the window's).
//
// Made to run on a phone's budget, a software rasteriser included: it draws straight into the
// window, builds each shader variant when first needed, skips what cannot be seen (the world under
// a full-screen interface cover, except once to get it ready; camera pictures nobody shows),
// keeps at most one frame queued in the driver and, asked to (keepStillFrames), draws no frame
// that would look as the picture on screen: a still or slowly moving menu is drawn only as often
// as it visibly changes.
//
// Use:
//   auto window = lj::Window::Create();
//   lj::GlesRenderer renderer(*window);      // needs the window's context; check IsReady()
//   renderer.Attach(scene);                  // draws in the render phase of scene.AdvanceFrame
//   while (window->PumpEvents()) {
//       scene.AdvanceFrame(dt);              // the render phase draws into the window's back buffer
//       renderer.SaveScreenshot("shot.png"); // when wanted: the frame just drawn, before it is shown
//       window->SwapBuffers();               // shows it
//   }
// Resizes follow the window's drawable size by themselves; when the window loses its GL context
// the renderer drops its GPU objects and makes them again once a new context is current.
// The window must outlive the renderer. Main thread only.
class GlesRenderer final : public Renderer {
public:
    explicit GlesRenderer(Window& inWindow, const GlesRendererSettings& inSettings = GlesRendererSettings());
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The interface's first shader built and buffers made; false (logged) when the driver refused
    // them: the renderer then draws nothing and the game keeps running. The other shaders are
    // built when first needed; one that fails logs a line and its objects are left out.
    bool IsReady() const { return m_ready; }

    // Sun shadows on or off from the next frame (a settings screen, a slow phone).
    void SetShadows(bool inShadows) {
        m_settings.shadows = inShadows;
        m_quality.SetShadowsWanted(inShadows);
    }
    // True while sun shadows are wanted but left out because frames are slow.
    bool ShadowsHeldBack() const { return m_quality.ShadowsHeldBack(); }
    // The share of the window's size each way at which the world is drawn: 1, or less while
    // frames are slow (see adaptiveResolution).
    float WorldScale() const { return m_quality.WorldScale(); }
    // Time the loop waited since the last frame on purpose (a frame pacer's sleep): it is no part
    // of what a frame costs, so it does not count against the frame rate. Call before the render.
    void NoteIdleTime(double inSeconds) { m_idleMs += inSeconds * 1000.0; }

    // The last Render drew nothing, the picture on screen showing that frame already (see
    // keepStillFrames): the back buffer holds no picture, so the loop must not swap it in.
    bool PictureKept() const { return m_pictureKept; }
    // The next Render draws its frame even if it looks as the one on screen (to read it back).
    void DrawNextFrame() { m_look.Forget(); }

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    // The frame just drawn, as ReadPixels reads it.
    bool SaveScreenshot(const std::string& inPath) override;
    // The last frame's pixels, RGBA rows from the top, read from the window's back buffer: call it
    // between the frame's render phase and Window::SwapBuffers. False (logged when the frame was
    // already shown) when there is nothing to read.
    bool ReadPixels(std::vector<uint8_t>& outRgba, int& outWidth, int& outHeight);

    // Draws every camera of ioScene, then the canvas, into the window's back buffer (shown by
    // Window::SwapBuffers).
    void Render(Scene& ioScene) override;

private:
    struct Gpu;
    // Frames without a compile before what the compiler holds goes back.
    static constexpr int kFramesBeforeCompilerRelease = 20;

    bool CreateResources();
    void DropResources(bool inContextAlive);
    void WaitForLastFrame();
    // Hands back what the shader compiler holds for later compiles, once compiling has stopped.
    void ReleaseCompilerMemory();
    // ReleaseCompilerMemory once compiling has stopped for a while (behind a cover: at once).
    void ReleaseCompilerWhenIdle();
    // Starts painting every texture the scene's renderers show, each on a worker thread.
    void PaintAhead(const Scene& inScene);
    // Behind a cover, compiles every program the view will need, none drawn yet: each compile
    // after the compiler gave its memory back makes its built-in functions again (some 6 MB), on
    // top of all that is ready by then, so they are made once, in one go, and given back after.
    // The view's programs that hang on textures still being painted wait for them (counted in
    // m_compileAheadLeft).
    void CompileAhead(const RenderQueue& inQueue, const SceneLighting& inLighting, bool inSkyShown);
    // Tells the quality policy how long the last frame took (see adaptiveShadows and
    // adaptiveResolution).
    void PaceQuality();
    // True when every camera's view is where it was in the last frame (cheap: no objects looked at).
    bool ViewsHoldStill(int inWorldWidth, int inWorldHeight);
    // Tells m_look what this frame would show; false when it cannot be told (a camera drawing into
    // a texture, particles or trails: they change every frame).
    bool DescribeFrame(Scene& ioScene, const Camera* inAnchor, bool inSunShadows, const Vec3& inLightDirection,
                       int inWidth, int inHeight, int inWorldWidth, int inWorldHeight, bool inDrawWorld);
    void DrawCamera(Scene& ioScene, const Camera& inCamera, unsigned inFramebuffer, int inTargetWidth,
                    int inTargetHeight, bool inIntoTexture);

    Window& m_window;
    GlesRendererSettings m_settings;
    std::unique_ptr<Gpu> m_gpu;
    RenderQueue m_queue;
    std::vector<const Camera*> m_cameras;
    bool m_ready = false;
    bool m_hasFrame = false;
    // Frames in a row in which the interface covered the whole screen, and how far the world got
    // ready behind the cover.
    long m_coveredFrames = 0;
    bool m_worldReady = false;
    // Everything shown can be drawn without sun shadows with no new program; this frame's runs
    // still to get ready for that, and how many it may yet get ready.
    bool m_shadowlessReady = false;
    int m_shadowlessLeft = 0;
    int m_prepareAllowance = 0;
    // Something was compiled or uploaded since the compiler last gave its memory back, and the
    // frames drawn since the last time (and the interface's programs counted then).
    bool m_compiledSinceRelease = false;
    // Behind a cover: the sun's shadows are meant to be drawn (whether or not this frame got to
    // them), and the runs whose programs could not be compiled ahead yet.
    bool m_compileAheadShadows = false;
    int m_compileAheadLeft = 0;
    int m_framesSinceCompile = 0;
    int m_canvasBuildsSeen = 0;
    AdaptiveQuality m_quality;
    // What the picture on screen shows; whether the last Render kept it, and whether the one
    // before drew (only a drawn frame's length tells the quality policy anything).
    FrameLook m_look;
    bool m_pictureKept = false;
    bool m_lastDrew = false;
    uint64_t m_lastViews = 0;
    // When the last render began (ms), and the idle time noted since.
    double m_lastRenderAt = -1.0;
    double m_idleMs = 0.0;
    RealClock m_realClock;
    // The window's swap count when the last frame was drawn, and the driver's mark of its end.
    uint64_t m_frameSwap = 0;
    void* m_frameDone = nullptr;
    std::shared_ptr<bool> m_alive;
};

} // namespace lj
