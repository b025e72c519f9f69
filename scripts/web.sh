#!/usr/bin/env bash
# The game in a browser: WebAssembly + WebGL 2, from Debian's own packages only.
#
#   bash scripts/web.sh           installs what is missing, builds, serves the page on 127.0.0.1
#                                 and prints its address (Ctrl-C stops the server)
#   bash scripts/web.sh --check   the same build, then the headless-browser check; exit 0 when it holds
#
# The libraries (SDL2, SDL2_mixer, Bullet, SQLite, fmt, glm, nlohmann-json, stb) are built once from
# Debian's source packages into build/web/deps/prefix; later runs reuse that prefix and rebuild only
# the game. Logs of every step are in build/web/logs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

MODE=serve
PORT=${LEDGEJET_WEB_PORT:-8016}
while [ $# -gt 0 ]; do
  case $1 in
  --check) MODE=check ;;
  --port) PORT=$2; shift ;;
  -h | --help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

WEB=$ROOT/build/web
DEPS=$WEB/deps
PREFIX=$DEPS/prefix
LOGS=$WEB/logs
JOBS=${JOBS:-8}
mkdir -p "$DEPS/src" "$LOGS"

t0=$(date +%s)
step() { echo "== $(($(date +%s) - t0)) s: $*"; }
# run NAME COMMAND...: the command's output goes to its log, shown only when it fails.
run() {
  local name=$1; shift
  if ! "$@" > "$LOGS/$name.log" 2>&1; then
    tail -n 40 "$LOGS/$name.log"
    echo "web.sh: '$name' failed; the whole log is $LOGS/$name.log" >&2
    exit 1
  fi
}
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

# --- what the machine needs ---------------------------------------------------------------------
install_packages() {
  local packages=(emscripten chromium cmake ninja-build build-essential dpkg-dev tcl pkg-config python3
    fonts-dejavu-core ca-certificates)
  command -v npm > /dev/null || packages+=(npm)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Source lines, made from the machine's own binary lines, so that apt-get source finds the libraries.
  local sources_added=0
  if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.sources > /dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.list > /dev/null
    fi
    sources_added=1
  fi
  [ ${#missing[@]} -eq 0 ] && [ $sources_added -eq 0 ] && return
  step "apt: ${missing[*]:-source lines}"
  export DEBIAN_FRONTEND=noninteractive
  run apt-update "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
  [ ${#missing[@]} -eq 0 ] ||
    run apt-install "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
}

# --- the libraries, static, built once into $PREFIX ----------------------------------------------
# Bump when the recipe below changes, so that an old prefix is rebuilt rather than trusted.
DEPS_RECIPE=1
source_dir() { ls -d "$DEPS/src/$1"-[0-9]*/ 2> /dev/null | head -n 1; }

cmake_lib() { # cmake_lib NAME SOURCE_PACKAGE cmake-args...
  local name=$1 dir; dir=$(source_dir "$2"); shift 2
  local s; s=$(date +%s)
  run "$name-configure" emcmake cmake -G Ninja -S "$dir" -B "$DEPS/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" "$@"
  run "$name-build" cmake --build "$DEPS/build-$name" -j "$JOBS"
  run "$name-install" cmake --install "$DEPS/build-$name"
  echo "   $name: $(($(date +%s) - s)) s"
}

build_libraries() {
  if [ "$(cat "$PREFIX/.recipe" 2> /dev/null)" = "$DEPS_RECIPE" ]; then return; fi
  step "libraries from Debian's sources into $PREFIX (once; a few minutes)"
  rm -rf "$PREFIX" "$DEPS"/build-*
  mkdir -p "$PREFIX/include" "$PREFIX/lib/pkgconfig"
  if [ -z "$(source_dir libsdl2)" ]; then
    (cd "$DEPS/src" && run apt-source apt-get source -q libsdl2 libsdl2-mixer sqlite3 bullet fmtlib glm nlohmann-json3 libstb)
  fi
  # SDL2 brings its own browser video, audio and event backends.
  cmake_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  # The game plays PCM it makes itself: no decoder is needed but WAVE.
  cmake_lib mixer libsdl2-mixer -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
  cmake_lib bullet bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
  cmake_lib fmt fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF
  cmake_lib glm glm -DBUILD_TESTING=OFF -DGLM_TEST_ENABLE=OFF
  cmake_lib json nlohmann-json3 -DJSON_BuildTests=OFF

  # The source package has no amalgamation: make it with the native tools, compile it with emcc.
  # No threads in the page, so SQLite's locking is compiled out.
  local s; s=$(date +%s)
  mkdir -p "$DEPS/build-sqlite"
  (cd "$DEPS/build-sqlite" &&
    run sqlite-configure "$(source_dir sqlite3)/configure" --disable-tcl &&
    run sqlite-amalgamation make -j "$JOBS" sqlite3.c sqlite3.h &&
    run sqlite-compile emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 \
      -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 &&
    emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$PREFIX/include/")
  echo "   sqlite: $(($(date +%s) - s)) s"

  # stb: Debian's own Makefile, with emcc.
  s=$(date +%s)
  rm -rf "$DEPS/build-stb" && cp -r "$(source_dir libstb)" "$DEPS/build-stb"
  (cd "$DEPS/build-stb" &&
    run stb-build make -j "$JOBS" CC=emcc AR=emar MULTIARCH=. PREFIX="$PREFIX" LIBDIR=lib \
      CFLAGS="-O2 -Wno-error=implicit-function-declaration" libstb.a stb.pc &&
    mkdir -p "$PREFIX/include/stb" && cp ./*.h deprecated/stb.h "$PREFIX/include/stb/" &&
    cp libstb.a "$PREFIX/lib/" && cp stb.pc "$PREFIX/lib/pkgconfig/")
  echo "   stb: $(($(date +%s) - s)) s"
  echo "$DEPS_RECIPE" > "$PREFIX/.recipe"
}

install_packages
# Debian's emscripten runs its JavaScript tools with Debian's node modules.
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig
build_libraries

# --- the game ------------------------------------------------------------------------------------
step "the game"
GAME=$WEB/game
s=$(date +%s)
if [ ! -f "$GAME/build.ninja" ]; then
  run game-configure emcmake cmake -G Ninja -S "$ROOT" -B "$GAME" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
fi
run game-build cmake --build "$GAME" -j "$JOBS"
SITE=$WEB/site
mkdir -p "$SITE"
cp "$GAME/app/ledgejet.html" "$SITE/index.html"
cp "$GAME/app/ledgejet."{js,wasm,data} "$SITE/"
echo "   built in $(($(date +%s) - s)) s"
for f in ledgejet.wasm ledgejet.data ledgejet.js; do
  printf '   %-14s %9d bytes, %9d gzip\n' "$f" "$(stat -c %s "$SITE/$f")" "$(gzip -9c "$SITE/$f" | wc -c)"
done

# serve: python's server, which knows .wasm's type; on 127.0.0.1 only.
serve() {
  python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SITE" > "$LOGS/http.log" 2>&1 &
  SERVER=$!
  trap 'kill $SERVER 2> /dev/null || true' EXIT
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/')" 2> /dev/null && return
    kill -0 $SERVER 2> /dev/null || { tail -n 5 "$LOGS/http.log"; echo "web.sh: no server on port $PORT (try --port)" >&2; exit 1; }
    sleep 0.1
  done
  echo "web.sh: the server did not answer on port $PORT" >&2
  exit 1
}

if [ "$MODE" = serve ]; then
  serve
  step "serving"
  echo "Play at http://127.0.0.1:$PORT/ (Ctrl-C stops the server)"
  wait $SERVER
  exit 0
fi

# --- the headless-browser check ------------------------------------------------------------------
step "headless check"
DRIVER=$WEB/driver
if [ ! -d "$DRIVER/node_modules/puppeteer-core" ]; then
  mkdir -p "$DRIVER"
  # puppeteer-core drives the system's chromium; it downloads no browser.
  (cd "$DRIVER" && run npm-install npm install --no-audit --no-fund --no-save puppeteer-core@24)
fi
serve
OUT=$WEB/check
rm -rf "$OUT" && mkdir -p "$OUT"
NODE_PATH=$DRIVER/node_modules node "$ROOT/tests/web/check.js" "http://127.0.0.1:$PORT/" "$OUT"
