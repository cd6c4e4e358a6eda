#!/usr/bin/env bash
# Starts the demo host on its embedded SQLite account (further arguments go to the program,
# e.g. --db URL). Without a display it says in one line how to start it under a virtual X
# server and ends with status 3.
set -euo pipefail
build_dir=${1:-build}
demo="$build_dir/bin/tessarin"
if [ ! -x "$demo" ]; then
    echo "The demo host is not built yet: cmake --build $build_dir --target tessarin-demo" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: start the demo host under a virtual X server with: xvfb-run -a $demo" >&2
    exit 3
fi
exec "$demo" "${@:2}"
