#!/usr/bin/env bash
# One fuzz target over its seed corpus for a bounded time: smoke.sh TARGET SECONDS SEEDS WORK ARTIFACTS.
# New inputs go to WORK (emptied first); a crash, a sanitizer report, a leak, a hang (an input running longer than
# 10 s) or running out of memory fails the run, with the input kept in ARTIFACTS and shown in Base64.
set -euo pipefail
target=$1 seconds=$2 seeds=$3 work=$4 artifacts=$5
if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
  echo "no seeds in $seeds"
  exit 1
fi
rm -rf "$work" "$artifacts"
mkdir -p "$work" "$artifacts"
status=0
"$target" "$work" "$seeds" -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" > "$artifacts/log" 2>&1 || status=$?
tail -n 25 "$artifacts/log"
shopt -s nullglob
found=("$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/oom-* "$artifacts"/leak-*)
if [ ${#found[@]} -gt 0 ] || [ "$status" -ne 0 ]; then
  echo "fuzzing found a fault (exit $status):"
  for f in "${found[@]}"; do echo "$f (base64):"; base64 -w0 "$f" | head -c 4000; echo; done
  exit 1
fi
echo "fuzzing: no fault in $seconds s"
