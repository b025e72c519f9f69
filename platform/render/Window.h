#pragma once

#include "core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace lj {

// How the window opens. Checked by Window::Create; unusable values fall back with a log line.
struct WindowSettings {
    std::string title = "Ledgejet";
    int width = 1280; // window size in screen points; a phone ignores it and fills the screen
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; // no visible window (tests under Xvfb); the context works the same
};

// The game's SDL window with an OpenGL ES 3.0 context, high-DPI aware, in portrait or landscape.
// Works on a desktop, under Xvfb and with no display at all (SDL_VIDEODRIVER=offscreen).
// Everything runs on the main thread; the window must outlive the renderer drawing into it.
class Window {
public:
    // Opens the window and makes its context current. nullptr, with a log line saying why, when
    // there is no video device or no GLES 3 driver.
    static std::unique_ptr<Window> Create(const WindowSettings& inSettings = WindowSettings());
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending SDL event: each goes to the event callback first (the app feeds its
    // input from them), then window changes raise the events below. False once the user has
    // asked to quit (closed the window, SDL_QUIT).
    bool PumpEvents();
    // Receives every event PumpEvents takes, before the window looks at it. Stays valid until replaced.
    void SetEventCallback(std::function<void(const SDL_Event&)> inCallback) { m_eventCallback = std::move(inCallback); }
    // Handles one event as PumpEvents would (tests push synthetic events this way).
    void HandleEvent(const SDL_Event& inEvent);

    bool QuitRequested() const { return m_quitRequested; }
    bool HasFocus() const { return m_hasFocus; }

    // Raised with the new drawable size in pixels.
    Event<int, int> Resized;
    // True when the window gained focus (or the app came back to the foreground), false when lost:
    // the app pauses.
    Event<bool> FocusChanged;
    // The GL context and everything in it are gone; nothing GL may be touched until ContextRestored.
    Event<> ContextLost;
    // A fresh context is current: GPU resources must be made again.
    Event<> ContextRestored;

    // Drawable size in pixels (what GL draws into); larger than the window size on high-DPI screens.
    int DrawableWidth() const { return m_drawableWidth; }
    int DrawableHeight() const { return m_drawableHeight; }
    bool IsPortrait() const { return m_drawableHeight > m_drawableWidth; }

    // Resizes the window (a desktop drag, a test); Resized follows when the size really changed.
    void SetSize(int inWidth, int inHeight);

    // Shows the frame drawn since the last swap; the back buffer's contents are gone after it.
    void SwapBuffers();
    // How many times SwapBuffers was called: a frame drawn at one count can be read back until it
    // moves on.
    uint64_t SwapCount() const { return m_swapCount; }

    // Makes a new GL context in place of the current one, as a phone may after the app was in the
    // background: raises ContextLost, then ContextRestored once the new one is current. False when
    // no new context could be made (the window then has none; Create a new window).
    bool RecreateContext();
    bool HasContext() const { return m_context != nullptr; }

    SDL_Window* Handle() const { return m_window; }

private:
    Window() = default;
    bool CreateContext();
    void RefreshDrawableSize();
    void CheckContextAfterResume();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_vsync = true;
    uint64_t m_swapCount = 0;
    bool m_quitRequested = false;
    bool m_hasFocus = true;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    std::function<void(const SDL_Event&)> m_eventCallback;
};

} // namespace lj
