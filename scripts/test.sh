#!/usr/bin/env bash
# The full check, as CI runs it: dependencies, a warnings-as-errors build in build-ci/, the tests.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

step() { echo; echo "==> $*"; }

step "dependencies"
./scripts/install-deps.sh

step "configure build-ci/"
cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKSHOT_WERROR=ON

step "build"
cmake --build build-ci --parallel "$jobs"

step "tests"
ctest --test-dir build-ci --output-on-failure --parallel "$jobs"

step "all checks passed"
