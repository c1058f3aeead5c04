#!/usr/bin/env bash
# The web build: the player compiled to WebAssembly with Debian's Emscripten, played in a browser.
#
#   bash scripts/web.sh            installs what is missing, builds build/web/ (index.html, .js,
#                                  .wasm and the content as kestrune.data)
#   bash scripts/web.sh --serve    the same, then serves build/web on 127.0.0.1 (--port N, default 8080)
#   bash scripts/web.sh --test     the same, then the browser test (tests/web/browser_test.mjs) in
#                                  headless Chromium: the bot plays level 1, a screenshot, a reload
#
# SDL2, FreeType, libcrypto and fmt come from Debian's source packages, built once for the web into
# build/web-deps (Emscripten's own ports download from the internet); later runs reuse them. The
# header-only libraries (GLM, nlohmann-json, stb) are copied from Debian's -dev packages.
set -euo pipefail
KESTRUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$KESTRUNE_ROOT/scripts/deps.sh"

serve=0 test=0 port=8080
while [ "$#" -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --test) test=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

BUILD=$KESTRUNE_ROOT/build
DEPS=$BUILD/web-deps
PREFIX=$DEPS/prefix
OUT=$BUILD/web
# The source packages built for the web, by Debian source package name.
WEB_SOURCES=(libsdl2 freetype openssl fmtlib)

# Runs a command as root (sudo when not root); says what is missing when neither works.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "web: this needs root and there is no sudo: $*" >&2
    exit 1
  fi
}

# apt-get source needs deb-src entries; they are the machine's own entries (the same mirrors and
# the same signed-by keyring) with the source type.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local out=/etc/apt/sources.list.d/kestrune-deb-src.sources text=""
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && text+=$(sed 's/^Types:.*/Types: deb-src/' "$f")$'\n\n'
  done
  if [ -z "$text" ] && [ -f /etc/apt/sources.list ]; then
    out=/etc/apt/sources.list.d/kestrune-deb-src.list
    text=$(sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list)
  fi
  if [ -z "$text" ]; then
    echo "web: no apt sources found to derive deb-src entries from" >&2
    exit 1
  fi
  echo "web: adding deb-src entries ($out) for apt-get source"
  printf '%s\n' "$text" | as_root tee "$out" >/dev/null
  as_root apt-get -o DPkg::Lock::Timeout=600 update -qq >/dev/null
}

# Fetches and unpacks one source package into $DEPS/src/NAME (once); prints the folder.
fetch_source() {
  local name=$1 dir=$DEPS/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$name" >"$dir/apt-source.log" 2>&1) || {
      cat "$dir/apt-source.log" >&2
      echo "web: apt-get source $name failed" >&2
      exit 1
    }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Runs a build step with its output in a log, shown only when it fails.
logged() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web: failed: $* (log: $log)" >&2
    exit 1
  fi
}

build_sdl2() {
  local src=$1 b=$DEPS/obj/sdl2 log=$DEPS/sdl2.log
  logged "$log" emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  logged "$log" cmake --build "$b" -j "$(kestrune_jobs)"
  logged "$log" cmake --install "$b"
}

build_freetype() {
  local src=$1 b=$DEPS/obj/freetype log=$DEPS/freetype.log
  logged "$log" emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  logged "$log" cmake --build "$b" -j "$(kestrune_jobs)"
  logged "$log" cmake --install "$b"
}

# libcrypto only: a generic 32-bit target without assembly, threads or shared objects.
build_openssl() {
  local src=$1 b=$DEPS/obj/openssl log=$DEPS/openssl.log
  rm -rf "$b"
  cp -a "$src" "$b"
  (
    cd "$b"
    logged "$log" env CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads \
      no-shared no-dso no-engine no-async no-sock no-afalgeng no-ui-console no-tests \
      --prefix="$PREFIX" --openssldir=/ssl
    logged "$log" make -j "$(kestrune_jobs)" build_generated
    logged "$log" make -j "$(kestrune_jobs)" libcrypto.a
    mkdir -p "$PREFIX/lib" "$PREFIX/include"
    cp libcrypto.a "$PREFIX/lib/"
    cp -r include/openssl "$PREFIX/include/"
  )
}

build_fmtlib() {
  local src=$1 b=$DEPS/obj/fmt log=$DEPS/fmt.log
  logged "$log" emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
  logged "$log" cmake --build "$b" -j "$(kestrune_jobs)"
  logged "$log" cmake --install "$b"
}

# The header-only libraries, copied out of /usr/include so that the web compiler never sees the
# host's system headers (with their times, so that a later run rebuilds nothing).
copy_headers() {
  cp -a /usr/include/glm /usr/include/nlohmann /usr/include/stb "$PREFIX/include/"
}

build_deps() {
  mkdir -p "$DEPS/src" "$DEPS/obj" "$PREFIX"
  local name src started
  for name in "${WEB_SOURCES[@]}"; do
    [ -f "$PREFIX/.built-$name" ] && continue
    ensure_deb_src
    src=$(fetch_source "$name")
    started=$SECONDS
    echo "web: building $name for the web ($(basename "$src"))"
    case "$name" in
      libsdl2) build_sdl2 "$src" ;;
      freetype) build_freetype "$src" ;;
      openssl) build_openssl "$src" ;;
      fmtlib) build_fmtlib "$src" ;;
    esac
    touch "$PREFIX/.built-$name"
    echo "web: $name built in $((SECONDS - started)) s"
  done
  copy_headers
}

build_player() {
  local b=$BUILD/web-obj
  if [ ! -f "$b/build.ninja" ]; then
    logged "$BUILD/web-configure.log" emcmake cmake -S "$KESTRUNE_ROOT" -B "$b" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=OFF -DKESTRUNE_WERROR=OFF \
      -DKESTRUNE_WEB_DEPS="$PREFIX"
  fi
  cmake --build "$b" -j "$(kestrune_jobs)" --target kestrune
  mkdir -p "$OUT"
  cp "$b/player/kestrune.js" "$b/player/kestrune.wasm" "$b/player/kestrune.data" "$OUT/"
  cp "$KESTRUNE_ROOT/web/index.html" "$OUT/"
  local gz=0 f
  for f in index.html kestrune.js kestrune.wasm kestrune.data; do
    gz=$((gz + $(gzip -9 -c "$OUT/$f" | wc -c)))
  done
  echo "web: built $OUT ($(du -cb "$OUT"/index.html "$OUT"/kestrune.* | tail -n 1 | cut -f1) bytes, $gz gzip)"
}

# Chromium and puppeteer-core for the browser test, into build/web-tools (the lock file of
# tests/web pins the version).
install_test_tools() {
  local tools=$BUILD/web-tools
  if [ ! -d "$tools/node_modules/puppeteer-core" ]; then
    mkdir -p "$tools"
    cp "$KESTRUNE_ROOT/tests/web/package.json" "$KESTRUNE_ROOT/tests/web/package-lock.json" "$tools/"
    logged "$BUILD/web-npm.log" env PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$tools" --no-audit --no-fund
  fi
}

# The package list of deps.sh's installer, for the web build instead of the native one.
KESTRUNE_PACKAGES=(emscripten dpkg-dev cmake ninja-build libglm-dev nlohmann-json3-dev libstb-dev)
# npm comes with Node.js on some machines (and Debian's npm package would clash with that one).
[ "$test" = 1 ] && KESTRUNE_PACKAGES+=(chromium)
[ "$test" = 1 ] && ! command -v npm >/dev/null 2>&1 && KESTRUNE_PACKAGES+=(npm)
kestrune_install_packages
# Debian's emcc runs its JavaScript tools (acorn, terser) with the system's Node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build_deps
build_player

if [ "$test" = 1 ]; then
  install_test_tools
  # Run from the tools folder, where its module import finds puppeteer-core.
  cp "$KESTRUNE_ROOT/tests/web/browser_test.mjs" "$BUILD/web-tools/"
  node "$BUILD/web-tools/browser_test.mjs" "$OUT"
fi
if [ "$serve" = 1 ]; then
  echo "web: serving the game at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$OUT"
fi
