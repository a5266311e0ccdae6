#!/usr/bin/env bash
# Builds brickshot for the browser into build-web/ and serves it on the loopback address.
#   scripts/web.sh               build, then serve and print the URL (Ctrl-C stops)
#   scripts/web.sh --build-only  build and stop
#   scripts/web.sh --port N      serve on port N (default 8765)
#   scripts/web.sh --opt LEVEL   build with another optimisation (-O2, -O3, -Os, -Oz) into
#                                build-web/opt<LEVEL>/ instead (bench/web_opt_compare.sh)
# On a fresh Debian machine it installs what it needs (emscripten, cmake, make, the font the page
# packs) and compiles SDL2, its image, font and mixer libraries, freetype and Box2D from Debian's
# source packages once into a cache outside the clone ($BRICKSHOT_CACHE, else
# ~/.cache/brickshot): one folder per key of their source versions, build options and
# emscripten's version, so any clone on the machine reuses them until one of those changes.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
jobs="${BRICKSHOT_JOBS:-$(nproc)}"
build_only=0
port=8765
# Without --opt, the level cmake/web.cmake chooses (also in a folder configured with another).
opt=(-UBRICKSHOT_WEB_OPT)
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="$2"; shift ;;
    --opt)
      [[ "${2:-}" =~ ^-O[0-3sz]$ ]] || { echo "web.sh: --opt needs -O0 to -O3, -Os or -Oz" >&2; exit 2; }
      opt=(-DBRICKSHOT_WEB_OPT="$2"); out="$out/opt$2"; shift ;;
    *) echo "web.sh: unknown option $1 (use --build-only, --port N or --opt LEVEL)" >&2; exit 2 ;;
  esac
  shift
done

source "$root/scripts/apt_wait.sh"

step() { echo; echo "==> $*"; }
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

# emscripten's JS optimiser looks for Debian's acorn there.
export NODE_PATH=/usr/share/nodejs

step "web dependencies"
missing=()
for package in emscripten nodejs dpkg-dev patch nlohmann-json3-dev cmake make xz-utils fonts-wqy-microhei fonttools librsvg2-bin; do
  if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed$'; then missing+=("$package"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
  apt_wait "${as_root[@]}" -- update
  apt_wait "${as_root[@]}" -- install -y --no-install-recommends "${missing[@]}"
fi

# The source packages, each with the binary package whose version it builds.
libraries=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer box2d)
version_of=(libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev
  nlohmann-json3-dev)
# CMake options per library; part of the cache key.
declare -A options=(
  [sdl2]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF"
  [freetype]="-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON"
  [sdl2-ttf]="-DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF"
  [sdl2-image]="-DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF"
  [sdl2-mixer]="-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF"
  [box2d]="-DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF"
)
build_order=(sdl2 freetype sdl2-ttf sdl2-image sdl2-mixer box2d)

key_text="$(
  emcc --version 2>/dev/null | head -1
  for package in "${version_of[@]}"; do
    echo "$package $(apt-cache policy "$package" | awk '/Candidate:/ {print $2}')"
  done
  for lib in "${build_order[@]}"; do echo "$lib ${options[$lib]}"; done
  (cd "$root/scripts/web_patches" && sha256sum */*.patch)
)"
key="$(printf '%s\n' "$key_text" | sha256sum | cut -c1-16)"
cache="${BRICKSHOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brickshot}/web-deps"
deps="$cache/$key"
prefix="$deps/prefix"
mkdir -p "$cache"
# Two builds at once share one cache: the second waits for the first's libraries.
exec 9>"$cache/$key.lock"
flock 9

if [ -f "$deps/done" ]; then
  echo "web.sh: the browser's libraries are in $deps (cached)"
else
  step "library sources (Debian source packages) into $deps"
  rm -rf "$deps"
  work="$deps/work"
  mkdir -p "$work/src"
  if ! (cd "$work/src" && apt-get source --download-only "${libraries[@]}" >/dev/null 2>&1); then
    # Source lines are off by default: add a source list of our own beside the binary one.
    list=/etc/apt/sources.list.d/brickshot-src.sources
    echo "web.sh: enabling Debian source packages in $list"
    # The same mirror as the machine's own binary list.
    mirror="$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null)"
    [ -n "$mirror" ] || mirror="$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)"
    [ -n "$mirror" ] || { echo "web.sh: no Debian mirror found in the apt sources to take source packages from" >&2; exit 1; }
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" "$codename" | "${as_root[@]}" tee "$list" >/dev/null
    apt_wait "${as_root[@]}" -- update
    (cd "$work/src" && apt-get source --download-only "${libraries[@]}")
  fi

  unpack() {  # unpack NAME-PATTERN into DIR
    local tarball
    tarball="$(ls "$work/src"/$1 | head -1)"
    rm -rf "$work/$2" && mkdir -p "$work/$2"
    tar -xf "$tarball" -C "$work/$2" --strip-components=1
  }
  unpack 'libsdl2_*.orig.tar.*' sdl2
  unpack 'freetype_*+dfsg.orig.tar.*' freetype
  unpack 'libsdl2-ttf_*.orig.tar.*' sdl2-ttf
  unpack 'libsdl2-image_*.orig.tar.*' sdl2-image
  unpack 'libsdl2-mixer_*.orig.tar.*' sdl2-mixer
  unpack 'box2d_*.orig.tar.*' box2d

  # Our own changes to a library, for the page's sake: each file says what and why.
  for lib in "${build_order[@]}"; do
    for change in "$root/scripts/web_patches/$lib"/*.patch; do
      [ -e "$change" ] || continue
      echo "web.sh: $lib: applying $(basename "$change")"
      patch -d "$work/$lib" -p1 --forward --quiet < "$change"
    done
  done

  for lib in "${build_order[@]}"; do
    step "building $lib for the browser"
    log="$deps/build-$lib.log"
    # shellcheck disable=SC2086  # the options are words
    { emcmake cmake -S "$work/$lib" -B "$work/build-$lib" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" ${options[$lib]} &&
      cmake --build "$work/build-$lib" --parallel "$jobs" &&
      cmake --install "$work/build-$lib"; } >"$log" 2>&1 || { tail -30 "$log"; exit 1; }
  done
  # nlohmann/json is headers only: the Debian copy serves both builds.
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann "$prefix/include/"
  printf '%s\n' "$key_text" > "$deps/key.txt"
  # Only the installed libraries are kept: sources and build trees are a few hundred MB.
  rm -rf "$work"
  touch "$deps/done"
fi
exec 9>&-

step "building the game for the browser"
# CMake keeps the library folders it found: a build folder configured against other libraries
# (another cache key) starts its configuration over, or it would go on linking the old ones.
if [ -f "$out/game/CMakeCache.txt" ] && [ "$(cat "$out/game/deps-prefix.txt" 2>/dev/null)" != "$prefix" ]; then
  echo "web.sh: the libraries changed since $out/game was configured: configuring it again"
  rm -f "$out/game/CMakeCache.txt"
fi
mkdir -p "$out/game"
echo "$prefix" > "$out/game/deps-prefix.txt"
emcmake cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=Release \
  -DBRICKSHOT_TESTS=OFF -DBRICKSHOT_BENCH=OFF -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBRICKSHOT_WEB_OUT="$out/page" "${opt[@]}"
cmake --build "$out/game" --parallel "$jobs"
# The page's folder holds its own files and nothing else, ready to copy to any static host.
ls -l "$out/page"

if [ "$build_only" -eq 1 ]; then exit 0; fi
step "serving $out/page"
exec node "$root/scripts/web_serve.mjs" "$out/page" "$port"
