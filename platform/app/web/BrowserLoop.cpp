#include "BrowserLoop.h"

#include "BrowserStorage.h"
#include "PageInspector.h"

#include "app/Application.h"
#include "core/Log.h"
#include "storage/SqliteStore.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

namespace lj {

namespace {

Application* s_app = nullptr;
bool s_firstFrameShown = false;

void EndInPage(int inExitCode) {
    EM_ASM(
        {
            if (Module['onGameEnded']) Module['onGameEnded']($0);
        },
        inExitCode);
}

void Frame(void*) {
    const double began = emscripten_get_now();
    const bool goOn = s_app->RunFrame();
    CountFrameWork(emscripten_get_now() - began);
    if (goOn) {
        if (!s_firstFrameShown) {
            s_firstFrameShown = true;
            EM_ASM({
                if (Module['onGameStarted']) Module['onGameStarted']();
            });
        }
        PersistChangedFiles();
        return;
    }
    emscripten_cancel_main_loop();
    const int exitCode = s_app->Stop();
    PersistNow();
    Log::Info("the game has ended (exit code {})", exitCode);
    EndInPage(exitCode);
}

// A hidden tab is a phone's app in the background: nothing moves, nothing sounds. The page may
// never come back, so what is stored goes to IndexedDB now, not after a frame that may not come.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* inEvent, void*) {
    s_app->SetAway(inEvent->hidden != 0);
    if (inEvent->hidden != 0) PersistNow();
    return EM_FALSE;
}

} // namespace

// Called by the page on pagehide (the tab closing, the page left): the last chance to save.
extern "C" EMSCRIPTEN_KEEPALIVE void ledgejet_page_hidden() {
    if (s_app == nullptr) return;
    s_app->Store().Flush();
    PersistNow();
}

void HandLoopToBrowser(Application& inApp) {
    s_app = &inApp;
    InstallPageInspector(inApp);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    EM_ASM({
        window.addEventListener(
            'pagehide', function() { Module['_ledgejet_page_hidden'](); });
    });
    // 0 frames per second: the browser's own animation frames, one call each.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, EM_TRUE);
    std::abort(); // not reached: the call above never returns
}

} // namespace lj
