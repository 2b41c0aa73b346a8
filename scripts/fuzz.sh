#!/usr/bin/env bash
# Fuzzes the exchange-rate page reader with libFuzzer (clang). Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-fuzz/corpus
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I. $(pkg-config --cflags Qt6Core) \
  tests/masterdata/arfolyamoldal_fuzz.cpp masterdata/arfolyamoldal.cpp db/szoveg.cpp \
  -o build-fuzz/arfolyamoldal_fuzz $(pkg-config --libs Qt6Core)
exec build-fuzz/arfolyamoldal_fuzz -max_total_time="${1:-60}" -max_len=65536 -timeout=10 build-fuzz/corpus tests/masterdata/adat
