#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the embedded engine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZSK_TESTS=OFF -DZSK_BENCH=OFF
cmake --build build-release --target zsebkassza netkapo tablazatolvaso
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting on a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" build-release/zsebkassza "$@"
fi
exec build-release/zsebkassza "$@"
