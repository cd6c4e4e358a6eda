#!/usr/bin/env bash
# Starts the demo host on its embedded SQLite account (further arguments go to the program,
# e.g. --db URL). Without a display it says in one line how to start it under a virtual X
# server and ends with status 3.
set -euo pipefail
build_dir=${1:-build}
demo="$build_dir/bin/tessarin"
if [ ! -x "$demo" ]; then
    echo "演示程序还没有构建：请先执行 cmake --build $build_dir --target tessarin-demo" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "没有显示器：请在虚拟 X 服务器中启动演示程序：xvfb-run -a $demo" >&2
    exit 3
fi
exec "$demo" "${@:2}"
