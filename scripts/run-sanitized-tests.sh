#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own (build-sanitize unless given) and runs them all. Any finding ends its program with a
# failure, so the run fails: memory errors, undefined behaviour, one definition in two places,
# and leaks, except those of two system libraries that keep memory for the life of a process
# (scripts/lsan-suppressions.txt: the D-Bus connection of Qt's platform plugin, fontconfig's
# font cache).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-sanitize}
jobs=${JOBS:-$(nproc)}
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_odr_violation=2
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_SANITIZE=ON \
    ${TESSARIN_CMAKE_FLAGS:-} >/dev/null
cmake --build "$build_dir" -j "$jobs"
bash scripts/run-tests.sh "$build_dir"
