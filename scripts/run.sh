#!/usr/bin/env bash
# Sets everything up, builds the client, the local game server and the sample content, and runs the client
# against the local game server. With a display it opens a window; without one it runs headless. Extra arguments
# go to the client (for example: scripts/run.sh --headless --frames 120).
#
# The local game server: when the client's current server profile (content/settings/FrameworkSettings.json) is
# on the loopback address and no --server URL is given, this script starts tools/devserver on a free loopback
# port with the build's sample master data and content and one store file for every client data folder
# (build/run/devserver/store.json), gives the client its address (--server), and stops it when the client ends
# (window closed, Ctrl+C, --frames done). A profile on another host, or --server URL, is used as it is and
# nothing is started.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_BUILD_TESTS=OFF -DCLIENT_BUILD_BENCH=OFF
cmake --build build/run -j "$(nproc)" --target client devserver sample_content

# The current profile's host.
host=$(python3 -c '
import json, urllib.parse
with open("content/settings/FrameworkSettings.json", encoding="utf-8") as f:
    settings = json.load(f)
current = settings.get("CurrentProfile")
profiles = settings.get("Profiles", [])
profile = next((p for p in profiles if p.get("Name") == current), profiles[0] if profiles else {})
print(urllib.parse.urlsplit(profile.get("BaseUri", "")).hostname or "")
')

server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

args=("$@")
if [[ " ${args[*]} " =~ " --server " ]]; then
  echo "The client uses the server given with --server; no local game server is started."
elif [ "$host" != "127.0.0.1" ] && [ "$host" != "localhost" ]; then
  echo "The current server profile names $host; no local game server is started."
else
  folder=build/run/devserver
  mkdir -p "$folder"
  # The source tree's server settings, with the game state kept in a store file beside them, and the presents
  # that sign-up puts into a new player's box (hearts, gems, a gacha ticket and a song, most with a deadline).
  python3 -c '
import json, sys
with open("tools/devserver/devserver-settings.json", encoding="utf-8") as f:
    settings = json.load(f)
settings["StoreFile"] = "store.json"
settings.setdefault("SignUpDeliveries", [
    {"ItemId": 10001, "Count": 12345, "ReasonId": 3, "DeadlineDays": 7},
    {"ItemId": 11002, "Count": 50, "ReasonId": 1, "DeadlineDays": 7},
    {"ItemId": 16001, "Count": 1, "ReasonId": 2},
    {"ItemId": 60002, "Count": 1, "ReasonId": 4, "DeadlineDays": 30},
])
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(settings, f, indent=2)
' "$folder/devserver-settings.json"
  build/run/tools/devserver/devserver --settings "$folder/devserver-settings.json" --port 0 \
    >"$folder/devserver.log" 2>&1 &
  server_pid=$!
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^devserver listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$folder/devserver.log" | head -n 1)
    if [ -n "$port" ]; then break; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      cat "$folder/devserver.log" >&2
      echo "The local game server did not start." >&2
      server_pid=""
      exit 1
    fi
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "The local game server did not report its port." >&2
    exit 1
  fi
  echo "Local game server on 127.0.0.1:$port (store: $folder/store.json, log: $folder/devserver.log)"
  args=(--server "http://127.0.0.1:$port" "${args[@]}")
fi

if [ -z "${DISPLAY:-}" ] && [[ ! " ${args[*]} " =~ " --headless " ]]; then
  args=(--headless "${args[@]}")
fi
status=0
build/run/app/client "${args[@]}" || status=$?
stop_server
exit "$status"
