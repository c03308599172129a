#!/usr/bin/env bash
# Sets everything up, builds the client and runs it. With a display it opens a window; without one it runs
# headless. Extra arguments go to the client (for example: scripts/run.sh --headless --frames 120).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_BUILD_TESTS=OFF -DCLIENT_BUILD_BENCH=OFF
cmake --build build/run -j "$(nproc)" --target client

args=("$@")
if [ -z "${DISPLAY:-}" ] && [[ ! " ${args[*]} " =~ " --headless " ]]; then
  args=(--headless "${args[@]}")
fi
exec build/run/app/client "${args[@]}"
