#!/usr/bin/env bash
# Runs every benchmark program in the build's bin folder, with a throw-away PostgreSQL cluster
# for the programs that compare against the server.
set -euo pipefail
build_dir=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
pg_dir=$(mktemp -d /tmp/tessarin-bench-pg.XXXXXX)
if bash "$here/tests/support/pg-cluster.sh" start "$pg_dir"; then
    export TESSARIN_BENCH_PG_SOCKET="$pg_dir/sock"
    trap 'bash "$here/tests/support/pg-cluster.sh" stop "$pg_dir"; rm -rf "$pg_dir"' EXIT
else
    echo "No PostgreSQL cluster: the server benchmarks are skipped."
fi
found=0
for b in "$build_dir"/bin/bench_*; do
    [ -x "$b" ] || continue
    found=1
    echo "== $(basename "$b")"
    "$b"
done
[ $found -eq 1 ] || echo "No benchmark programs were built."
