// The window's event handling: what the app hears about focus, size and quitting.
#include "render/Window.h"
#include "core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Built by hand so a test can pass the event straight to HandleEvent with no real focus change.
// The braces zero the whole union first, and the window id addresses the event to the window under
// test.
SDL_Event WindowEvent(const lj::Window& inWindow, Uint8 inWhat) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(inWindow.Handle());
    event.window.event = inWhat;
    return event;
}

TEST(WindowTest, FocusChangesAndQuitRequestsReachTheApp) {
    lj::WindowSettings settings;
    settings.width = 200;
    settings.height = 100;
    settings.hidden = true;
    auto window = lj::Window::Create(settings);
    ASSERT_NE(window, nullptr);

    std::vector<Uint32> seen;
    window->SetEventCallback([&](const SDL_Event& inEvent) { seen.push_back(inEvent.type); });
    std::vector<bool> focus;
    window->FocusChanged.AddListener([&](bool inFocused) { focus.push_back(inFocused); });

    window->HandleEvent(WindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST));
    // The raw callback hears this repeat, but FocusChanged does not, since the window already
    // counts as unfocused. Going to the background next adds no second false either, so the
    // listener ends with one false and then the true from the foreground event.
    window->HandleEvent(WindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST)); // said once
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    window->HandleEvent(background);
    EXPECT_FALSE(window->HasFocus());
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    window->HandleEvent(foreground);
    EXPECT_TRUE(window->HasFocus());
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window->HasContext()) << "coming back must leave a usable context";
    EXPECT_EQ(seen.size(), 4u);

    // True while no quit is waiting, so the false after SDL_PushEvent can be put down to the quit
    // alone.
    EXPECT_TRUE(window->PumpEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_TRUE(window->QuitRequested());
    EXPECT_EQ(seen.back(), static_cast<Uint32>(SDL_QUIT));
}

TEST(WindowTest, UnusableSizesFallBackWithALogLine) {
    lj::LogCapture log;
    lj::WindowSettings settings;
    settings.width = 0;
    settings.height = -5;
    settings.hidden = true;
    auto window = lj::Window::Create(settings);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.Contains("0x-5"));
    EXPECT_GT(window->DrawableWidth(), 0);

    // Resizing goes through the same fallback as creation: a width of 0 is logged as asked, and
    // the window still has something to draw on.
    window->SetSize(0, 10);
    EXPECT_TRUE(log.Contains("0x10"));
    EXPECT_GT(window->DrawableWidth(), 0);
}

} // namespace
