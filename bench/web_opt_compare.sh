#!/usr/bin/env bash
# Builds the page at each optimisation level into build-web/opt<LEVEL>/ and runs the page
# benchmark on each, for choosing BRICKSHOT_WEB_OPT (cmake/web.cmake): the smallest module
# whose frames are no slower.
#   bench/web_opt_compare.sh [LEVEL...]        default: -O2 -O3 -Os -Oz
# The native frame of the same board (for the ratio) comes from build/bench/game_bench when it
# is there; BRICKSHOT_NATIVE_FRAME_US sets it instead.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(-O2 -O3 -Os -Oz)

native="${BRICKSHOT_NATIVE_FRAME_US:-}"
if [ -z "$native" ] && [ -x "$root/build/bench/game_bench" ]; then
  json="$(mktemp)"
  "$root/build/bench/game_bench" --benchmark_filter='BM_GameFrameFullBoardDrawn' --benchmark_out="$json" \
    --benchmark_out_format=json > /dev/null 2>&1
  native="$(node -e 'const b = JSON.parse(require("fs").readFileSync(process.argv[1])).benchmarks
    .find((x) => x.aggregate_name === "median"); console.log(Math.round(b.real_time))' "$json")"
  rm -f "$json"
fi

results=()
for level in "${levels[@]}"; do
  echo "==> $level" >&2
  "$root/scripts/web.sh" --build-only --opt "$level" > "/tmp/brickshot-web-opt$level.log" 2>&1 ||
    { tail -20 "/tmp/brickshot-web-opt$level.log"; exit 1; }
  site="$root/build-web/opt$level/page"
  out="$(BRICKSHOT_WEB_SITE="$site" node "$root/bench/web_bench.mjs" ${native:+--native-frame-us "$native"} 2>/dev/null)"
  echo "$out" >&2
  wasm="$(stat -c %s "$site/brickshot.wasm")"
  pick() { sed -n "s/$1/\\1/p" <<< "$out" | head -1; }
  results+=("$(printf '| %s | %.2f MB | %s MB | %s MB | %s ms | %s ms | %s us | %s |' "$level" "$(echo "$wasm / 1000000" | bc -l)" \
    "$(pick '^page folder: \([0-9.]*\) MB.*')" "$(pick '^first visit: \([0-9.]*\) MB.*')" \
    "$(pick '^first drawn frame, first visit: median \([0-9]*\) ms.*')" \
    "$(pick '^first drawn frame, later visits (offline copy): median \([0-9]*\) ms.*')" \
    "$(pick '^full board, 300 balls: median page frame \([0-9]*\) us.*')" "$(pick '.*ratio \([0-9.]*\).*')")")
done
echo
echo "| level | wasm | page folder | sent, first visit | first frame, first visit | first frame, later | frame, 300 balls | ratio to native ${native:-?} us |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${results[@]}"
