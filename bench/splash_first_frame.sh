#!/usr/bin/env bash
# Time from process start to the first drawn frame (the splash), headless, and the peak
# resident memory of a headless 2,000-frame autoplay run. Usage: bench/splash_first_frame.sh [BINARY] [RUNS]
set -euo pipefail
bin="${1:-build/brickshot}"
runs="${2:-11}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

"$bin" --headless --frames 1 --data-dir "$data" > /dev/null 2>&1  # warm the file cache
times=()
for ((i = 0; i < runs; ++i)); do
    # The shell stamps the wall clock and replaces itself with the program at once.
    out="$(sh -c 'date +%s%N; exec "$0" --headless --frames 1 --data-dir "$1" 2>&1' "$bin" "$data")"
    start="$(head -n 1 <<< "$out")"
    drawn="$(sed -n 's/.*first frame drawn at \([0-9]*\) ns.*/\1/p' <<< "$out")"
    times+=("$(( (drawn - start) / 1000 ))")
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median="${sorted[$(( runs / 2 ))]}"
printf 'start to first splash frame, headless, %d runs: min %d.%03d ms, median %d.%03d ms, max %d.%03d ms\n' "$runs" \
    $(( sorted[0] / 1000 )) $(( sorted[0] % 1000 )) $(( median / 1000 )) $(( median % 1000 )) \
    $(( sorted[runs - 1] / 1000 )) $(( sorted[runs - 1] % 1000 ))

# The measurement comes last on the error stream, after the program's own lines.
/usr/bin/time -f '%M' "$bin" --headless --autoplay --games 1000 --frames 2000 --seed 7 --data-dir "$data" \
    > /dev/null 2> "$data/err"
rss="$(tail -n 1 "$data/err")"
printf 'peak resident memory, headless 2000-frame autoplay: %d KiB (%d.%01d MiB)\n' "$rss" $(( rss / 1024 )) $(( rss % 1024 * 10 / 1024 ))
