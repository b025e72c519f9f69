/*
 * Opens an SDL window with an OpenGL ES context and keeps both usable until the window is
 * destroyed. Create starts video once, opens the window, makes the context and loads the global gl
 * function table. After that, PumpEvents passes each event to HandleEvent, which updates focus,
 * size and quit state and raises the matching events. When a phone drops the context,
 * RecreateContext replaces it and tells listeners before and after, so that they can drop and
 * rebuild what they made in it.
 */
#include "Window.h"

#include "core/Log.h"
#include "gl/GlApi.h"

#include <SDL.h>

#include <algorithm>

namespace lj {

namespace {

// SDL keeps these attributes as global state and reads them when a window or context is created,
// so they are set again before each of those steps.
void RequestEs3Context() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // The renderer draws straight into the window's surface: it needs a depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// Video and the GL driver stay loaded for the rest of the process once a window was opened:
// unloading the driver with the last window costs the next window a reload, and Mesa's drivers
// do not free everything they hold when unloaded.
bool OpenVideoOnce() {
    // Set only after both steps succeed, so a failed attempt is tried again by the next Create.
    static bool s_open = false;
    if (s_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning("Window: no video device ({})", SDL_GetError());
        return false;
    }
    // The ES profile is requested before the driver is loaded because SDL may choose the library
    // by it.
    RequestEs3Context();
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Log::Warning("Window: no OpenGL ES driver ({})", SDL_GetError());
        // Balances the SDL_InitSubSystem above, so that a retry starts from the same state.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s_open = true;
    return true;
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& inSettings) {
    if (!OpenVideoOnce()) return nullptr;
    // Must be set before the window exists; all four orientations are allowed.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown");
    RequestEs3Context();

    int width = inSettings.width;
    int height = inSettings.height;
    // One bad side replaces both: 0x900 opens as 1280x720, not 1280x900.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Warning("Window: size {}x{} is not usable, opening 1280x720", width, height);
        width = 1280;
        height = 720;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (inSettings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (inSettings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= inSettings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // The constructor is private, which rules out make_unique. Holding the window from here on
    // lets the early returns clean up through the destructor.
    std::unique_ptr<Window> window(new Window());
    window->m_vsync = inSettings.vsync;
    window->m_window = SDL_CreateWindow(inSettings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, flags);
    if (window->m_window == nullptr) {
        Log::Warning("Window: cannot open a {}x{} window ({})", width, height, SDL_GetError());
        return nullptr; // the destructor hands the video subsystem back
    }
    if (!window->CreateContext()) return nullptr; // the destructor closes the window
    window->RefreshDrawableSize();
    Log::Info("Window: {}x{} pixels, {} on {} ({} video)", window->m_drawableWidth, window->m_drawableHeight,
              reinterpret_cast<const char*>(gl.GetString(GL_VERSION)),
              reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    return window;
}

// The context goes before the window it was made for. Resetting gl then drops the function
// pointers loaded for that context.
Window::~Window() {
    if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    gl = GlApi();
}

// Needs m_window. On failure m_context is null again, so HasContext tells the truth.
// RecreateContext uses it too, which is why the vsync choice is kept in a member: the swap
// interval has to be set for the new context as well.
bool Window::CreateContext() {
    RequestEs3Context();
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        Log::Warning("Window: no OpenGL ES 3.0 context ({})", SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0 || !gl.Load()) {
        Log::Warning("Window: the OpenGL ES 3.0 context is not usable ({})", SDL_GetError());
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        return false;
    }
    // Adaptive vsync first (a late frame shows at once instead of waiting a whole refresh).
    if (m_vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Set explicitly, since the driver's default interval may not be 0.
    if (!m_vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

// Empties the queue even after a quit request. The request is not cleared, so every later call
// returns false as well.
bool Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    return !m_quitRequested;
}

void Window::HandleEvent(const SDL_Event& inEvent) {
    if (m_eventCallback) m_eventCallback(inEvent);
    switch (inEvent.type) {
    case SDL_QUIT:
        m_quitRequested = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Going to the background and losing focus can both be reported for one switch; testing
        // the flag raises FocusChanged once per real change.
        if (m_hasFocus) {
            m_hasFocus = false;
            FocusChanged.Invoke(false);
        }
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        // Comes before FocusChanged, so listeners that resume work find the context already
        // checked or replaced.
        CheckContextAfterResume();
        if (!m_hasFocus) {
            m_hasFocus = true;
            FocusChanged.Invoke(true);
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        RecreateContext();
        break;
    case SDL_WINDOWEVENT:
        // Events of other windows change nothing here, though the callback has already seen them.
        if (SDL_GetWindowFromID(inEvent.window.windowID) != m_window) break;
        switch (inEvent.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_quitRequested = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!m_hasFocus) {
                m_hasFocus = true;
                FocusChanged.Invoke(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (m_hasFocus) {
                m_hasFocus = false;
                FocusChanged.Invoke(false);
            }
            break;
        // SDL can send several of these for one change; RefreshDrawableSize compares sizes and
        // raises Resized once. A move to another display can change the pixel size while the
        // window size stays the same.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            RefreshDrawableSize();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void Window::SetSize(int inWidth, int inHeight) {
    if (inWidth < 1 || inHeight < 1) {
        Log::Warning("Window: size {}x{} is not usable, keeping the current one", inWidth, inHeight);
        return;
    }
    SDL_SetWindowSize(m_window, inWidth, inHeight);
    // Updates the size at once without waiting for SDL's event, which then finds nothing new
    // unless the size changes again.
    RefreshDrawableSize();
}

void Window::RefreshDrawableSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    // At least 1, because a stored width of 0 means that no size has been read yet.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == m_drawableWidth && height == m_drawableHeight) return;
    const bool first = m_drawableWidth == 0;
    m_drawableWidth = width;
    m_drawableHeight = height;
    // The first reading, made inside Create, raises nothing. The members are set before the event,
    // so listeners can already read the new size from the window.
    if (!first) Resized.Invoke(width, height);
}

void Window::SwapBuffers() {
    // Counted even without a context, so the number tracks calls and not frames shown.
    ++m_swapCount;
    if (m_context != nullptr) SDL_GL_SwapWindow(m_window);
}

void Window::CheckContextAfterResume() {
    // A phone may have dropped the context while the app was away; if it no longer becomes
    // current, everything made in it is gone.
    if (m_context == nullptr || SDL_GL_MakeCurrent(m_window, m_context) != 0) RecreateContext();
}

// ContextLost is raised while the old context has not yet been deleted. If an earlier attempt left
// none, it is not raised again, but ContextRestored still follows success. After a failure, the
// next return to the foreground tries again.
bool Window::RecreateContext() {
    if (m_context != nullptr) {
        ContextLost.Invoke();
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    gl = GlApi();
    if (!CreateContext()) {
        Log::Warning("Window: the GL context was lost and no new one could be made");
        return false;
    }
    // Resized may therefore arrive before ContextRestored, when listeners have not yet rebuilt
    // their GPU resources.
    RefreshDrawableSize();
    Log::Info("Window: GL context made again");
    ContextRestored.Invoke();
    return true;
}

} // namespace lj
