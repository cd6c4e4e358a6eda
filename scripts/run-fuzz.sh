#!/usr/bin/env bash
# run-fuzz.sh BUILD_DIR SECONDS [TARGET...]: builds the fuzz targets with clang, libFuzzer and
# the address and undefined-behaviour sanitizers, and runs each (or those named) for SECONDS.
# Inputs that reach new code go to BUILD_DIR/corpus/<name>/ and what crashes to
# BUILD_DIR/findings/<name>/; with MERGE=1 the new inputs are merged into fuzz/corpus/<name>/
# (only those that add coverage), so that `make test` replays them from then on.
set -euo pipefail
build_dir=${1:-build-fuzz}
seconds=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-8}

bash "$here/scripts/install-deps.sh" --fuzz
CC=clang CXX=clang++ cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARIN_FUZZ=ON >/dev/null

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for source in "$here"/fuzz/*_fuzz.cpp; do
        base=$(basename "$source" .cpp)
        names+=("${base%_fuzz}")
    done
fi
targets=()
for name in "${names[@]}"; do targets+=("${name}_fuzz"); done
cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}"

status=0
for name in "${names[@]}"; do
    work="$build_dir/corpus/$name"
    findings="$build_dir/findings/$name"
    mkdir -p "$work" "$findings" "$here/fuzz/corpus/$name"
    echo "== $name: $seconds s"
    if ! "$build_dir/bin/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "$here/fuzz/corpus/$name" 2>"$build_dir/$name.log"; then
        status=1
        echo "   finding in $findings (log: $build_dir/$name.log)"
    fi
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build_dir/$name.log" |
        sed 's/^/   /' || true
    if [ "${MERGE:-0}" = 1 ]; then
        "$build_dir/bin/${name}_fuzz" -merge=1 "$here/fuzz/corpus/$name" "$work" \
            2>>"$build_dir/$name.log" >/dev/null
    fi
done
exit $status
