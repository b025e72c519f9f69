# The browser build: WebAssembly + WebGL 2 through emscripten, chosen by its toolchain
# (emcmake cmake ...; scripts/web.sh configures it). The libraries come from a prefix of static
# builds for the browser, given as CMAKE_FIND_ROOT_PATH; the game's own code is the same as on a phone.

# Tests and benchmarks run natively; the page is checked in a headless browser instead.
set(LEDGEJET_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(LEDGEJET_BENCHMARKS OFF CACHE BOOL "Build the benchmarks" FORCE)
set(LEDGEJET_SANITIZE OFF CACHE BOOL "Build with sanitizers" FORCE)

# emscripten 3.1.6's libc++ lacks <coroutine>, which the timed sequences need.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)

# SDL2_mixer built static-only names its target SDL2_mixer-static; the game links the plain name.
find_package(SDL2_mixer CONFIG REQUIRED GLOBAL)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()

# ledgejet_web_page(target): links target as the page: ledgejet.html (from our shell), .js, .wasm
# and .data (the font, which a browser cannot read from the system).
function(ledgejet_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/platform/app/web)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install fonts-dejavu-core")
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    # The game's own abort and exit go to the page; no ASYNCIFY: the page calls one frame at a time.
    -sEXIT_RUNTIME=0
    # SDL's browser audio calls two helpers that emcc does not link by itself. In a file, because
    # a dollar sign on a build command line does not survive the shell.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/sdl2-js-library-functions.json
    "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,UTF8ToString]"
    -lidbfs.js
    --pre-js ${web}/page-storage.js
    --shell-file ${web}/shell.html
    # Debian's emcc fails in its HTML minifier; the page is small as it is.
    -sMINIFY_HTML=0
    --preload-file ${font}@${font})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/page-storage.js ${web}/shell.html)
endfunction()
