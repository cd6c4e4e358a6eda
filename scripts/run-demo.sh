#!/usr/bin/env bash
# Starts the demo host on its embedded SQLite account.
set -euo pipefail
build_dir=${1:-build}
demo="$build_dir/bin/tessarin"
if [ ! -x "$demo" ]; then
    echo "The demo host is not built yet; it would start: $demo"
    exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display. Start the demo under a virtual X server with:"
    echo "  xvfb-run -a $demo"
    exit 1
fi
exec "$demo" "${@:2}"
