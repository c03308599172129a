#!/bin/sh
# Instructions per frame of the UI screens (idle, a finger held on a button, a button pressed and released in
# turn every frame), counted by callgrind inside one frame function only.
# Usage: bench/engine/frame-instructions.sh [path/to/engine_bench]   (needs valgrind)
set -eu
bench=${1:-build/h/bench/engine/engine_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-8s %8s %16s\n' screen buttons instr/frame
for scenario in idle held pressed; do
    for buttons in 0 10 50 200; do
        [ "$scenario" != idle ] && [ "$buttons" = 0 ] && continue
        valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*BenchFrame*' \
            --callgrind-out-file="$out/cg" "$bench" --count-frames="$scenario" --buttons="$buttons" >/dev/null 2>&1
        total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/cg")
        printf '%-8s %8s %16s\n' "$scenario" "$buttons" "$((total / 1000))"
    done
done
