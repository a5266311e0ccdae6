#!/usr/bin/env bash
# Checks a built Debian package without installing it: lintian (no errors), the desktop entry,
# the AppStream metadata, one version everywhere, and the program unpacked into a temporary
# root, headless and in an Xvfb window, reading its data from the installed layout there.
#   scripts/check_package.sh build-package/package/brickshot_<version>_<arch>.deb
set -euo pipefail

deb="$(realpath "${1:?usage: check_package.sh DEB}")"
step() { echo "check_package: $*"; }
fail() { echo "check_package: $*" >&2; exit 1; }
installed_before="$(dpkg-query -W -f '${Package} ${Version} ${Status}\n')"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

step "lintian"
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" > "$root/lintian.txt" 2>&1 || status=$?
# Root is what CI runs as here; lintian only warns about it.
grep -v 'running with root privileges' "$root/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"

version="$(dpkg-deb -f "$deb" Version)"
dpkg-deb -x "$deb" "$root/tree"
tree="$root/tree"

desktop=("$tree"/usr/share/applications/*.desktop)
metainfo=("$tree"/usr/share/metainfo/*.metainfo.xml)
[ ${#desktop[@]} -eq 1 ] && [ -f "${desktop[0]}" ] || fail "expected one desktop entry in the package"
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "expected one AppStream file in the package"
step "desktop-file-validate $(basename "${desktop[0]}")"
desktop-file-validate "${desktop[0]}"
step "appstreamcli validate $(basename "${metainfo[0]}")"
appstreamcli validate --no-net "${metainfo[0]}"
id="$(basename "${desktop[0]}" .desktop)"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 512x512 scalable; do
  ls "$tree/usr/share/icons/hicolor/$size/apps/$id".* > /dev/null 2>&1 || fail "no $size icon named $id"
done
[ -s "$tree/usr/share/man/man6/brickshot.6.gz" ] || fail "no manual page"

step "version $version in the package, the program and the metadata"
program="$tree/usr/games/brickshot"
[ "$("$program" --version)" = "brickshot $version" ] || fail "the program says $("$program" --version), the package $version"
grep -q "<release version=\"$version\"" "${metainfo[0]}" || fail "the metadata names no release $version"

# The desktop entry's command, found in the unpacked /usr/games.
exec_line="$(sed -n 's/^Exec=//p' "${desktop[0]}" | sed 's/ %[a-zA-Z]//g')"
command="${exec_line%% *}"
[ -x "$tree/usr/games/$command" ] || fail "the desktop entry runs $command, which is not in /usr/games"

step "headless: a short autoplay with a dump, data from $tree/usr/share/brickshot"
(cd "$root" && "$program" --headless --autoplay --games 1 --seed 7 --frames 1200 \
   --data-dir "$root/data" --dump "$root/dump.json" > "$root/headless.log" 2>&1) || { cat "$root/headless.log"; fail "the headless run failed"; }
grep -Eq '"shotsFired": [1-9]' "$root/dump.json" || fail "the bot fired no volley"

step "in an Xvfb window for a few frames: $exec_line"
(cd "$root" && PATH="$tree/usr/games:$PATH" xvfb-run -a -s "-screen 0 540x960x24" \
   $exec_line --frames 90 --data-dir "$root/data" --screenshot "$root/window.png" > "$root/window.log" 2>&1) ||
  { cat "$root/window.log"; fail "the windowed run failed"; }
[ -s "$root/window.png" ] || fail "the windowed run drew nothing"

[ "$(dpkg-query -W -f '${Package} ${Version} ${Status}\n')" = "$installed_before" ] ||
  fail "the machine's installed packages changed during the check"
step "passed: $(basename "$deb")"
