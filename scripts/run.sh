#!/usr/bin/env bash
# Sets everything up, builds the client, the local game server and the sample content, and runs the client
# against the local game server. With a display it opens a window; without one it runs headless. Extra arguments
# go to the client (for example: scripts/run.sh --headless --frames 120).
#
# The server is the one at the address of the client's current server profile (content/settings/
# FrameworkSettings.json). When nothing answers there, this script starts tools/devserver on that address with
# the build's sample master data and content and a store file in the build folder (build/run/devserver/), and
# stops it when the client ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_BUILD_TESTS=OFF -DCLIENT_BUILD_BENCH=OFF
cmake --build build/run -j "$(nproc)" --target client devserver sample_content

# The current profile's host and port.
read -r host port < <(python3 - <<'EOF'
import json, sys, urllib.parse
with open("content/settings/FrameworkSettings.json", encoding="utf-8") as f:
    settings = json.load(f)
current = settings.get("CurrentProfile")
profiles = settings.get("Profiles", [])
profile = next((p for p in profiles if p.get("Name") == current), profiles[0] if profiles else {})
url = urllib.parse.urlsplit(profile.get("BaseUri", ""))
print(url.hostname or "", url.port or (443 if url.scheme == "https" else 80))
EOF
)

answers() {
  python3 - "$1" "$2" <<'EOF'
import socket, sys
try:
    socket.create_connection((sys.argv[1], int(sys.argv[2])), timeout=1).close()
except OSError:
    sys.exit(1)
EOF
}

server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
trap stop_server EXIT

if [ "$host" != "127.0.0.1" ] && [ "$host" != "localhost" ]; then
  echo "The current server profile names $host:$port; no local game server is started."
elif answers 127.0.0.1 "$port"; then
  echo "A server already answers on 127.0.0.1:$port; the client uses it."
else
  folder=build/run/devserver
  mkdir -p "$folder"
  # The source tree's server settings, with the game state kept in a store file beside them.
  python3 - "$folder/devserver-settings.json" <<'EOF'
import json, sys
with open("tools/devserver/devserver-settings.json", encoding="utf-8") as f:
    settings = json.load(f)
settings["StoreFile"] = "store.json"
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(settings, f, indent=2)
EOF
  build/run/tools/devserver/devserver --settings "$folder/devserver-settings.json" --port "$port" \
    >"$folder/devserver.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    if grep -q "devserver listening" "$folder/devserver.log" 2>/dev/null; then break; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      cat "$folder/devserver.log" >&2
      echo "The local game server did not start." >&2
      server_pid=""
      exit 1
    fi
    sleep 0.1
  done
  echo "Local game server on 127.0.0.1:$port (log: $folder/devserver.log)"
fi

args=("$@")
if [ -z "${DISPLAY:-}" ] && [[ ! " ${args[*]} " =~ " --headless " ]]; then
  args=(--headless "${args[@]}")
fi
status=0
build/run/app/client "${args[@]}" || status=$?
stop_server
exit "$status"
