#!/usr/bin/env bash
# The full check, as CI runs it: dependencies, a warnings-as-errors build in build-ci/, the tests.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${BRICKSHOT_JOBS:-$(nproc)}"  # BRICKSHOT_JOBS shares a busy machine
source "$root/scripts/configure.sh"

step() { echo; echo "==> $* (at ${SECONDS} s)"; }

step "dependencies"
./scripts/install-deps.sh

step "configure build-ci/"
configure_build build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKSHOT_WERROR=ON

step "build"
cmake --build build-ci --parallel "$jobs"

step "tests"
ctest --test-dir build-ci --output-on-failure --parallel "$jobs"

step "smoke: headless run with a dump"
smoke="$(mktemp -d)"
trap 'rm -rf "$smoke"' EXIT
build-ci/brickshot --headless --frames 600 --data-dir "$smoke/data" --dump "$smoke/out.json"
grep -q '"frameCount": 600' "$smoke/out.json"

step "smoke: cmake --install lays out a tree that runs by itself"
cmake --install build-ci --prefix "$smoke/prefix" > /dev/null
[ -x "$smoke/prefix/games/brickshot" ] && [ -s "$smoke/prefix/share/brickshot/build.json" ]
(cd / && "$smoke/prefix/games/brickshot" --headless --frames 60 --data-dir "$smoke/data" --dump "$smoke/installed.json")
grep -q '"frameCount": 60' "$smoke/installed.json"

step "build-make/: the program and what it installs, built with CMake's default generator"
# Unix Makefiles, as packaging tools run CMake: make, unlike Ninja, makes no folder for a rule's
# outputs. Tests and benchmarks are left to the Ninja build above.
configure_build_with "Unix Makefiles" build-make -DBRICKSHOT_TESTS=OFF -DBRICKSHOT_BENCH=OFF > /dev/null
cmake --build build-make --parallel "$jobs"
cmake --install build-make --prefix "$smoke/make-prefix" > /dev/null
[ -s "$smoke/make-prefix/share/icons/hicolor/16x16/apps/org.brickshot.brickshot.png" ]
[ -s "$smoke/make-prefix/share/man/man6/brickshot.6.gz" ]

step "package: the Debian package built, checked and run unpacked from its installed layout"
./scripts/package.sh --check

step "smoke: broken scene data stops with status 2 and names the field"
printf '{"objects": [{"name": "Wall", "components": [{"type": "BoxCollider2D", "sise": [1, 1]}]}]}\n' > "$smoke/broken.json"
status=0
build-ci/brickshot --headless --scene "$smoke/broken.json" --data-dir "$smoke/data" 2> "$smoke/broken.log" || status=$?
cat "$smoke/broken.log"
[ "$status" -eq 2 ]
grep -q 'broken.json' "$smoke/broken.log"
grep -q 'field "sise"' "$smoke/broken.log"

step "smoke: the demo scene in a real X window"
xvfb-run -a -s "-screen 0 540x960x24" build-ci/brickshot --scene tests/fixtures/demo_scene.json \
  --frames 120 --data-dir "$smoke/data" --screenshot "$smoke/window.png"
[ -s "$smoke/window.png" ]

step "smoke: without a display the program says so and suggests --headless"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER build-ci/brickshot --frames 1 --data-dir "$smoke/data" \
  2> "$smoke/nodisplay.log" || status=$?
grep -v '^ALSA' "$smoke/nodisplay.log" || true
[ "$status" -ne 0 ]
grep -q -- '--headless' "$smoke/nodisplay.log"

# ---- soak, kept by the game scene's owner: a sanitizer build and the bot playing whole games ----
step "soak: AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/"
# GCC here, so both compilers build every change.
CXX="${BRICKSHOT_SOAK_CXX:-g++}" configure_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKSHOT_SANITIZE=ON \
  -DBRICKSHOT_TESTS=OFF -DBRICKSHOT_BENCH=OFF
cmake --build build-asan --target brickshot --parallel "$jobs"

step "soak: the bot plays 20 seeded games headless, to their game over"
soak="$(mktemp -d)"
trap 'rm -rf "$smoke" "$soak"' EXIT
# The frame cap only guards against a hang; the games end long before it.
UBSAN_OPTIONS="print_stacktrace=1" \
  build-asan/brickshot --headless --autoplay --games 20 --seed 7 --bot-coins 3000 --frames 300000 \
  --data-dir "$soak/data" --dump "$soak/dump.json"
grep -E '"(gamesPlayed|gamesAbandoned|shotsFired|speedTaps|frameCount|highScore|shopVisits|skinsBought)"' "$soak/dump.json"
grep -q '"gamesPlayed": 20' "$soak/dump.json"
grep -q '"gamesAbandoned": 0' "$soak/dump.json"
# Long volleys were sped up by the speed button, and still every game ended.
grep -Eq '"speedTaps": [1-9]' "$soak/dump.json"
# The coins pay for several skins: the bot buys and wears them between games.
grep -Eq '"skinsBought": [1-9]' "$soak/dump.json"
# Every game took the continue (a rewarded video watched to its end) and declined it later.
grep -q '"continuesTried": 20' "$soak/dump.json"
grep -q '"continuesDeclined": 20' "$soak/dump.json"
grep -q '"videosWatched": 20' "$soak/dump.json"

step "soak: two games in each other way the host's ads can go"
for mode in watch skip fail none; do
  UBSAN_OPTIONS="print_stacktrace=1" \
    build-asan/brickshot --headless --autoplay --games 2 --seed 11 --frames 60000 --ads "$mode" \
    --data-dir "$soak/data-$mode" --dump "$soak/dump-$mode.json" 2> "$soak/$mode.log" || { cat "$soak/$mode.log"; exit 1; }
  grep -q '"gamesPlayed": 2' "$soak/dump-$mode.json"
  grep -q '"continuesDeclined": 2' "$soak/dump-$mode.json"
  echo "ads $mode: toasts shown $(grep -A1 '"toasts"' "$soak/dump-$mode.json" | grep -o '[0-9]\+' | head -1)"
done

step "soak: late games at x8, continued from a kept run of 400 points and 400 balls"
for seed in 1 2 3 4 5 6; do
  late="$soak/late-$seed"
  # The program makes its store; the kept run goes in as a run closed in play leaves it, its
  # generator's state taken from the seed (so each game deals other rows), and the bot continues
  # it at its first menu.
  build-asan/brickshot --headless --frames 1 --data-dir "$late" > /dev/null 2> "$late.log" || { cat "$late.log"; exit 1; }
  /usr/bin/python3 - "$late/store.sqlite3" tests/fixtures/saved_run/late_game.json "$seed" <<'PY'
import json, sqlite3, sys
with open(sys.argv[2]) as f:
    kept = json.load(f)
kept["random"] = {"seed": int(sys.argv[3]), "state": int(sys.argv[3]) * 0x9E3779B97F4A7C15 % 2**64}
with sqlite3.connect(sys.argv[1]) as db:
    db.execute("INSERT OR REPLACE INTO kv (key, str_value) VALUES ('SAVEDRUN', ?)", (json.dumps(kept),))
PY
  UBSAN_OPTIONS="print_stacktrace=1" \
    build-asan/brickshot --headless --autoplay --games 1 --seed "$seed" --speed 8 --frames 100000 \
    --data-dir "$late" --dump "$late.json" 2> "$late.log" || { cat "$late.log"; exit 1; }
  /usr/bin/python3 - "$late.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
print(f"late game: score {d['score']}, shots {d['shotsFired']}, steps {d['frameCount']}")
assert d["score"] > 400, "the kept run was not continued, or none of its turns ended"
assert d["gamesPlayed"] == 1 and d["gamesAbandoned"] == 0, d
PY
done
# ---- end of the soak ----

# ---- broken data under the sanitizers, and fuzzing of the data loaders ----
step "sanitizer build: a sprite SDL_image cannot size stops the start with status 2 and leaks nothing"
broken="$(mktemp -d)"
trap 'rm -rf "$smoke" "$soak" "$broken"' EXIT
cp -r assets "$broken/assets"
printf 'not an image\n' > "$broken/assets/sprites/beam.svg"
status=0
build-asan/brickshot --headless --frames 30 --assets "$broken/assets" --data-dir "$broken/data" \
  --scene "$broken/assets/scenes/game.json" 2> "$broken/sprite.log" || status=$?
cat "$broken/sprite.log"
[ "$status" -eq 2 ]
grep -q 'beam.svg' "$broken/sprite.log"
! grep -q 'LeakSanitizer' "$broken/sprite.log"

step "fuzz: libFuzzer + sanitizer build of the data-input target in build-fuzz/"
CXX="$(toolchain_clang)" configure_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKSHOT_SANITIZE=ON -DBRICKSHOT_FUZZ=ON \
  -DBRICKSHOT_TESTS=OFF -DBRICKSHOT_BENCH=OFF
cmake --build build-fuzz --target fuzz_data_input --parallel "$jobs"

step "fuzz: scene files and input scripts for ${BRICKSHOT_FUZZ_SECONDS:-60} s"
# New inputs go to a scratch folder; the kept corpus (inputs that once crashed) is only read.
mkdir -p "$broken/fuzz/corpus"
find assets/scenes assets/templates -name '*.json' -exec cp --backup=numbered {} "$broken/fuzz/corpus/" \;
find tests/fixtures -name '*.json' -size -64k -exec cp --backup=numbered {} "$broken/fuzz/corpus/" \;
status=0
UBSAN_OPTIONS="print_stacktrace=1" build-fuzz/fuzz/fuzz_data_input -max_total_time="${BRICKSHOT_FUZZ_SECONDS:-60}" \
  -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$broken/fuzz/" \
  "$broken/fuzz/corpus" tests/fuzz/corpus > "$broken/fuzz/log.txt" 2>&1 || status=$?
tail -n 30 "$broken/fuzz/log.txt"
if [ "$status" -ne 0 ]; then
  echo "fuzz: a crashing input is in $broken/fuzz/ (crash-*, timeout-*, leak-*); once fixed, keep it in tests/fuzz/corpus/"
  ls "$broken/fuzz/"
  trap - EXIT
  exit 1
fi

step "browser: the WebAssembly build in build-web/"
./scripts/web.sh --build-only

step "browser: the page played in headless Chromium"
./tests/web/run.sh

step "all checks passed"
