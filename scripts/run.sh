#!/usr/bin/env bash
# Builds the Release game into build/ and runs it in a window; arguments go to the game.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

source "$root/scripts/configure.sh"

"$root/scripts/install-deps.sh"
configure_build "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" --target brickshot --parallel "$(nproc)"

# The working folder stays the caller's, so relative paths in the arguments mean what they say.
exec "$root/build/brickshot" "$@"
