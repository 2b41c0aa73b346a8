#!/usr/bin/env bash
# The fault harness's long form: 300 kills on the embedded engine and 100 on
# the server engine, 30 server stops and 20 cut connections under load, and,
# as root, 10 rounds each of a disk filling up and of a file system turning
# read-only under the program. Installs what is missing, builds the harness in
# Release (build-hibaproba/), starts a server cluster of its own and ends with
# one line:  kills=N server_stops=M lost=0 extra=0 gaps=0 mismatches=0 damaged=0
# Further arguments go to the harness (tests/hibaproba/hibaproba.cpp), e.g.
# --mag 7, or --pont jovahagyas-utan:3 for a kill point of one's own choosing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh >&2
cmake -S . -B build-hibaproba -G Ninja -DCMAKE_BUILD_TYPE=Release -DZSK_TESTS=ON -DZSK_BENCH=ON >&2
cmake --build build-hibaproba --target hibaproba --parallel "${ZSK_JOBS:-$(nproc)}" >&2
exec build-hibaproba/tests/hibaproba/hibaproba --hosszu "$@"
