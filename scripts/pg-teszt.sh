#!/usr/bin/env bash
# Starts (or stops, with "stop") a throwaway PostgreSQL cluster on 127.0.0.1 for the tests.
# Prints the variables the tests read; source its output: eval "$(scripts/pg-teszt.sh)".
set -euo pipefail
dir=${ZSK_PG_DIR:-/tmp/zsk-pg}
port=${ZSK_PG_PORT:-54329}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
as_pg() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

if [ "${1:-}" = stop ]; then
  [ -d "$dir/data" ] && as_pg "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  exit 0
fi

if ! as_pg "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
  rm -rf "$dir"
  mkdir -p "$dir"
  [ "$(id -u)" = 0 ] && chown postgres: "$dir"
  pw="$dir/pw"
  as_pg bash -c "umask 077; echo zsk_admin_pw > '$pw'"
  as_pg "$bin/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 --auth=scram-sha-256 --pwfile="$pw" >"$dir/initdb.log" 2>&1
  as_pg "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c autovacuum=off -c max_connections=200" \
    start >/dev/null
  as_pg env PGPASSWORD=zsk_admin_pw "$bin/psql" -q -h 127.0.0.1 -p "$port" -U postgres -d postgres \
    -c "CREATE ROLE zsk_teszt LOGIN CREATEDB CREATEROLE PASSWORD 'zsk_teszt_pw'" >/dev/null
  # A login without the right to create databases, for the refusals that need one.
  as_pg env PGPASSWORD=zsk_admin_pw "$bin/psql" -q -h 127.0.0.1 -p "$port" -U postgres -d postgres \
    -c "CREATE ROLE zsk_teszt_korlatozott LOGIN NOCREATEDB PASSWORD 'zsk_teszt_pw'" >/dev/null
  # The default login of the program, owning nothing of the installation; zsk_teszt may drop what it makes.
  # Both may create roles, as the owner of an installation with a role per user must.
  as_pg env PGPASSWORD=zsk_admin_pw "$bin/psql" -q -h 127.0.0.1 -p "$port" -U postgres -d postgres \
    -c "CREATE ROLE sa LOGIN CREATEDB CREATEROLE PASSWORD 'zsk_teszt_pw'" -c "GRANT sa TO zsk_teszt" >/dev/null
fi
echo "export ZSK_TESZT_PG_HOST=127.0.0.1 ZSK_TESZT_PG_PORT=$port ZSK_TESZT_PG_USER=zsk_teszt ZSK_TESZT_PG_PASS=zsk_teszt_pw"
