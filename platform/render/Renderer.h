#pragma once

#include "core/SceneSystem.h"

#include <string>

namespace lj {

class Scene;

// What the last rendered frame held, for tests, benchmarks and the debug overlay.
struct RenderStats {
    long frames = 0;       // frames rendered since the renderer was made
    int cameras = 0;       // cameras drawn in the last frame (render-target cameras included)
    int objectsDrawn = 0;  // mesh renderers that passed visibility and culling, over all cameras
    int objectsCulled = 0; // mesh renderers outside a camera's view
    int drawCalls = 0;     // GL draw calls (0 for the null renderer)
    int blobShadows = 0;
    int particles = 0;
    int canvasQuads = 0;
    int canvasPrograms = 0;   // the canvas's programs built so far
    bool sunShadows = false;  // the sun's shadow map was drawn
    int firstUses = 0;        // textures and programs drawn with for the first time (the slow part)
    bool pictureKept = false; // nothing drawn: the picture on screen already showed this frame
};

// The one interface of both renderers (GLES and null). The renderer takes part in the frame's
// render phase; everything it reads comes from the components shown in the scene.
class Renderer : public SceneSystem {
public:
    // Joins ioScene's frame and becomes its Renderer service, so components and the canvas find
    // the screen size through scene.Service<Renderer>(). Call once per scene, before its first frame.
    void Attach(Scene& ioScene);

    // Size of the drawable in pixels (the window's, or the null renderer's pretend screen).
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    // Writes the last rendered frame to a PNG at inPath. False, with a log line, when there is
    // nothing to save or the file cannot be written.
    virtual bool SaveScreenshot(const std::string& inPath) = 0;

    const RenderStats& LastFrameStats() const { return m_stats; }

    // While skipping, Render draws nothing: a screenshot run fast-forwards to its moment.
    void SetSkipping(bool inSkipping) { m_skipping = inSkipping; }
    bool IsSkipping() const { return m_skipping; }

protected:
    RenderStats m_stats;
    bool m_skipping = false;
};

} // namespace lj
