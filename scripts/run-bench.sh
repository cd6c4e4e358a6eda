#!/usr/bin/env bash
# Runs every benchmark program in the build's bin folder.
set -euo pipefail
build_dir=${1:-build}
found=0
for b in "$build_dir"/bin/bench_*; do
    [ -x "$b" ] || continue
    found=1
    echo "== $(basename "$b")"
    "$b"
done
[ $found -eq 1 ] || echo "No benchmark programs were built."
