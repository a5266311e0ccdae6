#!/usr/bin/env bash
# Plays the browser build in headless Chromium (build it first with scripts/web.sh --build-only).
# Installs Debian's chromium and the test's npm packages when they are missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if ! command -v chromium >/dev/null 2>&1 && [ -z "${BRICKSHOT_CHROMIUM:-}" ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  source "$root/scripts/apt_wait.sh"
  apt_wait "${as_root[@]}" -- update
  apt_wait "${as_root[@]}" -- install -y --no-install-recommends chromium
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi
for f in index.html brickshot.js brickshot.wasm brickshot.data; do
  [ -s "$root/build-web/$f" ] || { echo "web test: $root/build-web/$f is missing; run scripts/web.sh --build-only" >&2; exit 1; }
done
cd "$here"
exec node --test web_test.mjs
