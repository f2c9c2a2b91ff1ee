#!/usr/bin/env bash
# Installs what the build needs (only what is missing), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# python3-clang: libclang's Python bindings, for the field check (scripts/check_unwritten_fields.py).
packages=(g++ make cmake googletest libgtest-dev libopenblas-dev liblapack-dev libfftw3-dev gfortran pkg-config
          python3 python3-clang)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)"
