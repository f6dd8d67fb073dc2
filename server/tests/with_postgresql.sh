#!/usr/bin/env bash
# Runs the given test command against a throwaway PostgreSQL cluster: a temporary data
# directory, a Unix socket in it and no TCP listener. The cluster is stopped and
# removed when the command ends, whether it passed, failed or was interrupted.
set -euo pipefail

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z "$pg_bin" || ! -x "$pg_bin/initdb" ]]; then
  echo "PostgreSQL server binaries not found; install the postgresql package (scripts/setup does)" >&2
  exit 1
fi

work=$(mktemp -d /tmp/avilune-pg.XXXXXX)
# PostgreSQL refuses to run as root; then it runs as the postgres user.
as_owner=()
if [[ $(id -u) -eq 0 ]]; then
  chown postgres: "$work"
  as_owner=(runuser -u postgres --)
fi

cleanup() {
  if [[ -f "$work/data/postmaster.pid" ]]; then
    (cd "$work" && "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1) || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

(cd "$work" && "${as_owner[@]}" "$pg_bin/initdb" -D "$work/data" -U postgres --auth=trust -E UTF8 --no-locale \
  >"$work/initdb.log" 2>&1) || { cat "$work/initdb.log" >&2; exit 1; }
(cd "$work" && "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$work' -c fsync=off -c synchronous_commit=off -c max_connections=100" \
  start >/dev/null) || { cat "$work/server.log" >&2; exit 1; }

export AVILUNE_TEST_POSTGRES_URL="postgresql:///postgres?host=$work&user=postgres"
# Bounded below CTest's limit so that the cleanup above always gets to run.
status=0
timeout --signal=TERM --kill-after=10 540 "$@" || status=$?
exit "$status"
