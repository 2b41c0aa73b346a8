#!/usr/bin/env bash
# Starts (or stops, with "stop") throwaway PostgreSQL clusters on 127.0.0.1 for the tests.
# Prints the variables the tests read; source its output: eval "$(scripts/pg-teszt.sh)".
#
# ZSK_PG_SLOTOK clusters (default 2) run side by side, so that two test programs
# can work on PostgreSQL at once: each drops every database of the program on its
# cluster and ends every session of the test login there. Cluster i lives in
# $ZSK_PG_DIR/i (default /tmp/zsk-pg) on port ZSK_PG_PORT+i (default 54329).
# $ZSK_PG_DIR/eroforrasok.json names them for CTest (ctest --resource-spec-file,
# the resource "pg" with the ports as ids); a program run by hand uses the first.
set -euo pipefail
dir=${ZSK_PG_DIR:-/tmp/zsk-pg}
port=${ZSK_PG_PORT:-54329}
slotok=${ZSK_PG_SLOTOK:-2}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
as_pg() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

stop() {
  # $dir/data: the single cluster of earlier versions of this script.
  for d in "$dir"/data "$dir"/*/data; do
    [ -d "$d" ] && as_pg "$bin/pg_ctl" -D "$d" -m immediate stop >/dev/null 2>&1 || true
  done
}
if [ "${1:-}" = stop ]; then
  stop
  exit 0
fi

# The logins of the tests, on the cluster at port $1.
szerepek() {
  local psql=(as_pg env PGPASSWORD=zsk_admin_pw "$bin/psql" -q -h 127.0.0.1 -p "$1" -U postgres -d postgres)
  "${psql[@]}" -c "CREATE ROLE zsk_teszt LOGIN CREATEDB CREATEROLE PASSWORD 'zsk_teszt_pw'" >/dev/null
  # A login without the right to create databases, for the refusals that need one.
  "${psql[@]}" -c "CREATE ROLE zsk_teszt_korlatozott LOGIN NOCREATEDB PASSWORD 'zsk_teszt_pw'" >/dev/null
  # The default login of the program, owning nothing of the installation; zsk_teszt may drop what it makes.
  # Both may create roles, as the owner of an installation with a role per user must.
  "${psql[@]}" -c "CREATE ROLE sa LOGIN CREATEDB CREATEROLE PASSWORD 'zsk_teszt_pw'" -c "GRANT sa TO zsk_teszt" >/dev/null
}

# Cluster $1 on port $2, made afresh unless it already runs.
furt() {
  local d="$dir/$1" p=$2
  as_pg "$bin/pg_ctl" -D "$d/data" status >/dev/null 2>&1 && return 0
  rm -rf "$d"
  mkdir -p "$d"
  [ "$(id -u)" = 0 ] && chown postgres: "$d"
  as_pg bash -c "umask 077; echo zsk_admin_pw > '$d/pw'"
  as_pg "$bin/initdb" -D "$d/data" -U postgres -E UTF8 --locale=C.UTF-8 --auth=scram-sha-256 --pwfile="$d/pw" >"$d/initdb.log" 2>&1
  as_pg "$bin/pg_ctl" -D "$d/data" -l "$d/server.log" -w \
    -o "-p $p -k $d -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c autovacuum=off -c max_connections=200" \
    start >/dev/null
  szerepek "$p"
}

[ -d "$dir/data" ] && { stop; rm -rf "$dir"; }
mkdir -p "$dir"
folyamatok=()
ids=()
for ((i = 0; i < slotok; i++)); do
  furt "$i" $((port + i)) &
  folyamatok+=($!)
  ids+=("{\"id\":\"$((port + i))\",\"slots\":1}")
done
for f in "${folyamatok[@]}"; do
  wait "$f" || { echo "A PostgreSQL test cluster did not start (see $dir/*/server.log)" >&2; exit 1; }
done
eroforrasok="$dir/eroforrasok.json"
(IFS=,; echo "{\"version\":{\"major\":1,\"minor\":0},\"local\":[{\"pg\":[${ids[*]}]}]}") >"$eroforrasok"
echo "export ZSK_TESZT_PG_HOST=127.0.0.1 ZSK_TESZT_PG_PORT=$port ZSK_TESZT_PG_USER=zsk_teszt ZSK_TESZT_PG_PASS=zsk_teszt_pw ZSK_TESZT_PG_EROFORRASOK=$eroforrasok"
