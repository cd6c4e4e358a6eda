#!/usr/bin/env bash
# Runs every benchmark program in the build's bin folder. The PostgreSQL benchmarks get a
# throw-away cluster of their own under /tmp, stopped at the end, that flushes its commits to
# disk as a real server does (as the SQLite benchmarks' files do).
set -euo pipefail
build_dir=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
pg_dir=/tmp/tessarin-bench-pg-$$
cluster="$here/../tests/support/pg-cluster.sh"
if bash "$cluster" start "$pg_dir" durable >/dev/null; then
    export TESSARIN_PG_SOCKET_DIR=$pg_dir/sock
    trap 'bash "$cluster" stop "$pg_dir" >/dev/null; rm -rf "$pg_dir"' EXIT
else
    echo "No PostgreSQL cluster could be started: the PostgreSQL figures are left out."
fi
found=0
for b in "$build_dir"/bin/bench_*; do
    [ -x "$b" ] || continue
    found=1
    echo "== $(basename "$b")"
    "$b"
done
[ $found -eq 1 ] || echo "No benchmark programs were built."
