/*
 * Fills the global table by asking SDL for each entry point by name, such as "glClear" for Clear.
 * A GL context must be current when Load() runs, and the other GL code here calls through the
 * table only after that.
 */
#include "GlApi.h"

#include "core/Log.h"

#include <SDL.h>

namespace lj {

GlApi gl;

bool GlApi::Load() {
    // Filled aside and copied at the end, so a failed load leaves the existing table as it was.
    GlApi loaded;
#define LJ_GL_LOAD(type, name)                                                                                         \
    loaded.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                           \
    if (loaded.name == nullptr) {                                                                                      \
        Log::Warning("GL: the driver has no gl" #name "; OpenGL ES 3.0 is needed");                                    \
        return false;                                                                                                  \
    }
    // The macro hides a return: the first required name that is not found ends Load() here, before
    // the optional ones are looked up.
    LJ_GL_REQUIRED_FUNCTIONS(LJ_GL_LOAD)
#undef LJ_GL_LOAD
#define LJ_GL_LOAD_OPTIONAL(type, name) loaded.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));
    LJ_GL_OPTIONAL_FUNCTIONS(LJ_GL_LOAD_OPTIONAL)
#undef LJ_GL_LOAD_OPTIONAL
    *this = loaded;
    return true;
}

} // namespace lj
