#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Options go on to the game
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ledgejet
exec ./build/release/app/ledgejet "$@"
