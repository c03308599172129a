#!/usr/bin/env bash
# Fuzzes the JSON reader with libFuzzer for a bounded time (FUZZ_SECONDS, default 60). Needs clang; not part of
# the normal build. Usage: tests/platform/json/fuzz/run_fuzz.sh [seconds]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../../.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-60}}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
CXX="${CXX_FUZZ:-clang++}"

"$CXX" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root" \
  "$here/JsonReaderFuzz.cpp" "$root"/platform/json/*.cpp \
  "$root/platform/core/DateTime.cpp" "$root/platform/core/TimeSpan.cpp" "$root/platform/core/TimeZone.cpp" \
  -pthread -o "$work/json_fuzz"

mkdir -p "$work/corpus"
printf '%s' '{"one":{"id":1,"big":-9,"rate":1.5E-5,"flag":true,"name":"a\u00e9\ud83d\ude00","at":"2024-03-01T10:00:00+09:00","until":null,"state":3},"many":[null,{"at":"2024"}],"numbers":[1,2],"doubles":[100,0.5],"names":{"-1":"x"},"crypt":"AAEC+vs=","child":{"child":{}}}' > "$work/corpus/full.json"
printf '%s' '[1,{"a":[true,false,null,"s"]},-0.0e+1]' > "$work/corpus/mixed.json"
printf '%s' '{"many":[{"until":"2024-03-01T10:00:00.123456789Z"}]}' > "$work/corpus/dates.json"

# Inputs up to 4 KiB; one input running longer than 10 s counts as a hang.
status=0
"$work/json_fuzz" "$work/corpus" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" > "$work/log" 2>&1 || status=$?
tail -n 30 "$work/log"
shopt -s nullglob
found=("$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*)
if [ ${#found[@]} -gt 0 ] || [ "$status" -ne 0 ]; then
  echo "fuzzing found a fault (exit $status):"
  for f in "${found[@]}"; do echo "$f (base64):"; base64 -w0 "$f" | head -c 4000; echo; done
  exit 1
fi
echo "fuzzing: no fault in $seconds s"
