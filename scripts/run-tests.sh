#!/usr/bin/env bash
# Runs every test. The front-end tests need a display: without one the whole run goes under
# a virtual X server.
set -euo pipefail
build_dir=${1:-build}
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
fi
exec ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
