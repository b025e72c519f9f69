#pragma once

#include "RenderQueue.h"
#include "Renderer.h"

namespace lj {

// Renders nothing, with no window or GPU: headless runs and tests. It still walks the cameras and
// gathers what each would draw, so RenderStats tell what a real frame would hold.
class NullRenderer final : public Renderer {
public:
    // A pretend screen of that many pixels (the canvas scales its layout to it).
    explicit NullRenderer(int inWidth = 1280, int inHeight = 720);

    int ScreenWidth() const override { return m_width; }
    int ScreenHeight() const override { return m_height; }
    // A new pretend screen size (a phone turned over); sizes below 1 are refused with a log line.
    void SetScreenSize(int inWidth, int inHeight);

    // There are no pixels: logs that and returns false.
    bool SaveScreenshot(const std::string& inPath) override;

    void Render(Scene& ioScene) override;

private:
    int m_width;
    int m_height;
    RenderQueue m_queue;
};

} // namespace lj
