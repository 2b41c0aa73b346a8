#!/usr/bin/env bash
# Installs what is missing, checks the format of the lines a change touches,
# builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, starts
# two throwaway PostgreSQL clusters and runs every test on both engines, two at a
# time, each PostgreSQL test on a cluster of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The lines a change touches follow .clang-format.
bash scripts/format-ellenorzes.sh
eval "$(bash scripts/pg-teszt.sh)"
top=$PWD
trap 'bash "$top/scripts/pg-teszt.sh" stop' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake -S . -B build-teszt -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZSK_SANITIZE=ON -DZSK_WERROR=ON
cmake --build build-teszt
cd build-teszt
ctest --output-on-failure --no-tests=error -j2 --resource-spec-file "$ZSK_TESZT_PG_EROFORRASOK"
