#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer (clang).
# Usage: scripts/fuzz.sh [arfolyamoldal|tablazat] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
cel=${1:-arfolyamoldal}
ido=${2:-60}
mkdir -p "build-fuzz/korpusz-$cel"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I. $(pkg-config --cflags Qt6Core))
case "$cel" in
  arfolyamoldal)
    clang++ "${flags[@]}" tests/masterdata/arfolyamoldal_fuzz.cpp masterdata/arfolyamoldal.cpp db/szoveg.cpp \
      -o build-fuzz/arfolyamoldal_fuzz $(pkg-config --libs Qt6Core)
    minta=(tests/masterdata/adat/mnb_sorok.htm tests/masterdata/adat/mnb_tomor.htm) ;;
  tablazat)
    # The reader's own parsers (.xls) and liborcus's zip and XML parsers (.xlsx, .ods).
    # The program's reader process caps its memory, so out-of-memory reports here are expected.
    clang++ "${flags[@]}" -isystem /usr/include/liborcus-0.17 -Imasterdata/tablazatolvaso \
      tests/masterdata/tablazat_fuzz.cpp $(ls masterdata/tablazatolvaso/*.cpp | grep -v /main.cpp) \
      -o build-fuzz/tablazat_fuzz $(pkg-config --libs liborcus-0.17)
    minta=(tests/masterdata/adat/*.xls tests/masterdata/adat/*.xlsx tests/masterdata/adat/*.ods tests/masterdata/adat/korpusz/*.xls
           tests/masterdata/adat/korpusz/*.xlsx tests/masterdata/adat/korpusz/*.ods) ;;
  *) echo "unknown target: $cel" >&2; exit 2 ;;
esac
mkdir -p "build-fuzz/minta-$cel"
cp "${minta[@]}" "build-fuzz/minta-$cel/"
exec "build-fuzz/${cel}_fuzz" -max_total_time="$ido" -max_len=262144 -timeout=20 -rss_limit_mb=4096 -ignore_ooms=1 -fork=1 \
  "build-fuzz/korpusz-$cel" "build-fuzz/minta-$cel"
