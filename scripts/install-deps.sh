#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tessarin need; with --fuzz
# also clang and its libFuzzer and sanitizer runtimes for the fuzz build.
# As root it runs apt-get; otherwise it prints the command to run.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-translations-l10n libxlsxwriter-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev sqlite3
    postgresql-15 postgresql-client-15 libpq-dev
    libzint-dev zbar-tools zxing-cpp-tools dmtx-utils
    fonts-wqy-microhei fonts-arphic-uming fonts-arphic-ukai
    xvfb xauth fonts-noto-cjk fonts-dejavu-core poppler-utils unzip libqt6svg6 qt6-qpa-plugins
    python3-openpyxl xdotool libzip-dev libxkbcommon-x11-dev libxcb1-dev
    fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
    libcups2-dev cups-daemon cups-client nodejs
)
if [ "${1:-}" = "--fuzz" ]; then
    PACKAGES=(clang libclang-rt-14-dev)
fi

# The ZPL renderer the label tests read thermal-printer output with (an npm package, offline).
ZPL_TOOLS="${HOME}/.local/share/tessarin-tools"
if [ "${1:-}" != "--fuzz" ] && command -v npm >/dev/null &&
    [ ! -d "$ZPL_TOOLS/node_modules/zpl-renderer-js" ]; then
    npm install --silent --prefix "$ZPL_TOOLS" zpl-renderer-js@3.4.0
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    echo "正在安装：${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
else
    echo "缺少软件包，请执行："
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
fi
