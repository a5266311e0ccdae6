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
for f in index.html brickshot.js brickshot.wasm brickshot.data sw.js; do
  [ -s "$root/build-web/page/$f" ] || { echo "web test: $root/build-web/page/$f is missing; run scripts/web.sh --build-only" >&2; exit 1; }
done
cd "$here"
# The browser files run one after the other: each plays the game in its own Chromium.
exec node --test --test-concurrency=1 web_test.mjs tabs_test.mjs offline_test.mjs server_test.mjs page_build_test.mjs
