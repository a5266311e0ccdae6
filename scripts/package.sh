#!/usr/bin/env bash
# Builds the Debian package: build-package/package/brickshot_<version>_<arch>.deb, the program in
# /usr/games and its data in /usr/share/brickshot, built with Debian's hardening flags. Also
# writes the screenshot the AppStream metadata names into build-package/media/, for publishing.
#   scripts/package.sh            build the package; the last line printed is its path
#   scripts/package.sh --check    then check it (scripts/check_package.sh)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${BRICKSHOT_JOBS:-$(nproc)}"
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "package.sh: unknown option $1 (use --check)" >&2; exit 2 ;;
esac
source "$root/scripts/configure.sh"
./scripts/install-deps.sh >/dev/null

# Debian's flags for packages (stack protector, fortified functions, read-only relocations),
# without the debugging information that the package strips anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS | sed 's/\(^\| \)-g\( \|$\)/ /')"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
configure_build build-package -DCMAKE_BUILD_TYPE=Release -DBRICKSHOT_TESTS=OFF -DBRICKSHOT_BENCH=OFF \
  -DBRICKSHOT_SOURCE_ASSETS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" > /dev/null
cmake --build build-package --parallel "$jobs"
rm -rf build-package/package
cmake --build build-package --target package > build-package/cpack.log 2>&1 || { cat build-package/cpack.log; exit 1; }

# The AppStream screenshot: a seeded bot's volley, drawn by the program itself.
mkdir -p build-package/media
shot="$(mktemp -d)"
trap 'rm -rf "$shot"' EXIT
build-package/brickshot --headless --autoplay --games 1 --seed 7 --frames 1800 --assets assets --data-dir "$shot/data" \
  --screenshot build-package/media/screenshot-1.png > "$shot/log.txt" 2>&1 || { cat "$shot/log.txt"; exit 1; }

deb="$(ls "$root"/build-package/package/brickshot_*.deb)"
if [ "$check" -eq 1 ]; then ./scripts/check_package.sh "$deb"; fi
echo "$deb"
