#!/bin/sh
# Instructions per frame of the home scene (idle with no tab open, idle with the costume tab open), counted by
# callgrind inside one frame function only, over 1,000 frames once the player is on Home. Each run brings the
# player in through the title under valgrind first (about two minutes).
# Usage: bench/home/frame-instructions.sh [path/to/home_bench]   (needs valgrind)
set -eu
bench=${1:-build/h/bench/home/home_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-8s %16s\n' screen instr/frame
for scenario in idle costume; do
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*BenchFrame*' \
        --callgrind-out-file="$out/cg" "$bench" --count-frames="$scenario" >/dev/null 2>&1
    total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/cg")
    printf '%-8s %16s\n' "$scenario" "$((total / 1000))"
done
