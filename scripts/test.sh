#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: a normal build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets' smoke run (a clang build of the targets,
# a few seconds each over seeds the project's own tools make). Usage: scripts/test.sh [--no-sanitize] [--no-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
# The sanitizer builds of the larger test files take up to about 2 GB each: keep the jobs within memory.
mem_jobs=$(awk '/MemAvailable/ {print int($2 / 2097152)}' /proc/meminfo 2>/dev/null || echo "$jobs")
if [ "${mem_jobs:-0}" -ge 1 ] && [ "$mem_jobs" -lt "$jobs" ]; then jobs=$mem_jobs; fi
sanitize=1
fuzz=1
for arg in "$@"; do
  case "$arg" in
    --no-sanitize) sanitize=0 ;;
    --no-fuzz) fuzz=0 ;;
  esac
done

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error
}

# Line tables only, compressed: the suite links some forty test programs against the same static libraries, and
# full debug information in each made the builds outgrow the disk of a small machine. Backtraces keep file:line.
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -gz -DNDEBUG"
if [ "$sanitize" = 1 ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=ON -DCLIENT_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1 -gz"
fi
if [ "$fuzz" = 1 ]; then
  # Only the libraries the targets need are built (with clang, libFuzzer's instrumentation and the sanitizers).
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCLIENT_FUZZ=ON -DCLIENT_BUILD_TESTS=OFF \
    -DCLIENT_BUILD_BENCH=OFF
  cmake --build build/fuzz -j "$jobs" --target fuzz
  ctest --test-dir build/fuzz -j "$jobs" -L fuzz --output-on-failure --no-tests=error
fi
