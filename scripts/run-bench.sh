#!/usr/bin/env bash
# Runs every benchmark program in the build's bin folder. The PostgreSQL benchmarks get a
# throw-away cluster of their own under /tmp, stopped at the end, that flushes its commits to
# disk as a real server does (as the SQLite benchmarks' files do).
set -euo pipefail
build_dir=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
pg_dir=/tmp/tessarin-bench-pg-$$
cluster="$here/../tests/support/pg-cluster.sh"
# A PostgreSQL benchmark and its server run on one processor: on a virtual machine a wakeup
# across processors costs more than the work of a round trip, and where the scheduler puts the
# two swings the figures tenfold from run to run.
pin_cpu=$(( $(nproc) - 1 ))
pinned=()
if bash "$cluster" start "$pg_dir" durable >/dev/null; then
    export TESSARIN_PG_SOCKET_DIR=$pg_dir/sock
    trap 'bash "$cluster" stop "$pg_dir" >/dev/null; rm -rf "$pg_dir"' EXIT
    postmaster=$(head -1 "$pg_dir/data/postmaster.pid")
    for pid in "$postmaster" $(cat /proc/"$postmaster"/task/*/children); do
        taskset -p -c "$pin_cpu" "$pid" >/dev/null
    done
    pinned=(taskset -c "$pin_cpu")
else
    echo "No PostgreSQL cluster could be started: the PostgreSQL figures are left out."
fi
found=0
for b in "$build_dir"/bin/bench_*; do
    [ -x "$b" ] || continue
    found=1
    echo "== $(basename "$b")"
    case "$b" in
        *_pg) "${pinned[@]}" "$b" ;;
        *) "$b" ;;
    esac
done
[ $found -eq 1 ] || echo "No benchmark programs were built."
