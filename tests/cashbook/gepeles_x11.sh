#!/usr/bin/env bash
# Runs a test program on a real X display with a window manager, as a
# bookkeeper's desk has them: xvfb-run -a (a free display), openbox, then the
# program on the xcb platform. Usage: gepeles_x11.sh <test program> [arguments]
set -euo pipefail
if [ "${1:-}" != "--belul" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --belul "$@"
fi
shift
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# The window manager is ready once it has announced itself on the root window.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@" -platform xcb
