#include "BrowserStorage.h"

#include <emscripten.h>

namespace lj {

namespace {
// Mounted by the page before the game starts (web/page-storage.js, which names the same folder).
constexpr const char* kKeptFolder = "/kept";
} // namespace

std::string BrowserStorePath() { return std::string(kKeptFolder) + "/progress.db"; }

void PersistChangedFiles() {
    EM_ASM({ Module['keptFolder'].writeBackIfChanged(); });
}

void PersistNow() {
    EM_ASM({ Module['keptFolder'].writeBack(); });
}

} // namespace lj
