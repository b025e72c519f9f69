# Shared settings for every target of the project: warnings on, the repo root as include root.

function(ledgejet_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LEDGEJET_WARNINGS_AS_ERRORS)
    # GCC 12 at -O3 warns of an overlapping copy inside std::string's own code (a false alarm of
    # its restrict check, fixed in later releases): shown, but not fatal.
    target_compile_options(${target} PRIVATE -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict>)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR})
endfunction()

# ledgejet_library(name SOURCES ... DEPENDS ...)
function(ledgejet_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  ledgejet_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# ledgejet_test(name SOURCES ... DEPENDS ...): a GoogleTest program registered with CTest.
function(ledgejet_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ledgejet_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
