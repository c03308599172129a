#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the client need, when any is missing.
# Sourced or run by scripts/run.sh and scripts/test.sh; safe to run again (installs nothing then).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libssl-dev libflatbuffers-dev flatbuffers-compiler libzip-dev libdeflate-dev zip
  libcurl4-openssl-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-droid-fallback fonts-dejavu-core xvfb xauth
  libsimdjson-dev nlohmann-json3-dev clang libclang-rt-14-dev python3 python3-cryptography
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
