#!/usr/bin/env bash
# Installs what is missing, checks that the sources are formatted (scripts/format.sh), builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; then builds
# the release preset with the benchmarks, so an optimised build and the benchmark programs keep
# compiling (they are not run: their figures need a quiet machine).
# A warning fails either build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# First, as it takes a second: a file that differs from .clang-format fails here, before the builds.
bash scripts/format.sh --check
cmake --preset asan -DLEDGEJET_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset asan
# Window tests draw through Mesa with no X server; sound goes to SDL's dummy driver.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --preset asan -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

cmake --preset release -DLEDGEJET_WARNINGS_AS_ERRORS=ON -DLEDGEJET_BENCHMARKS=ON >/dev/null
cmake --build --preset release
