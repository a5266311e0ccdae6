#!/usr/bin/env bash
# Peak resident memory of a headless 10-frame run that reads a long input script (about 62 MB,
# 1.2 million pointer moves), beside the same run without one. Usage:
# bench/input_script_memory.sh [BINARY] [EVENTS]
set -euo pipefail
bin="${1:-build/brickshot}"
events="${2:-1200000}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

awk -v n="$events" 'BEGIN {
    srand(7); print "[";
    for (i = 0; i < n; ++i)
        printf "{\"frame\":%d,\"type\":\"move\",\"x\":%.2f,\"y\":%.2f}%s\n", int(i / 4) + 1, rand() * 540, rand() * 960, (i < n - 1 ? "," : "");
    print "]" }' > "$data/input.json"

peak() {
    # The measurement comes last on the error stream, after the program's own lines.
    /usr/bin/time -f '%M' "$bin" --headless --frames 10 --data-dir "$data/saves" "$@" > /dev/null 2> "$data/err"
    tail -n 1 "$data/err"
}
without="$(peak)"
with="$(peak --input "$data/input.json")"
size="$(stat -c %s "$data/input.json")"
printf 'peak resident memory, 10 headless frames: %d MiB without a script, %d MiB with %d events (%d MB of script)\n' \
    $(( without / 1024 )) $(( with / 1024 )) "$events" $(( size / 1000000 ))
