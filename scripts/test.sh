#!/usr/bin/env bash
# Installs, builds and runs every test (window tests under a virtual display).
set -euo pipefail
cd "$(dirname "$0")/.."
# No file includes from a layer above its own, and only platform/ the window toolkit.
bash scripts/check-includes.sh
bash scripts/setup.sh
bash scripts/build.sh
cd build
export GDK_BACKEND=x11 NO_AT_BRIDGE=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" --timeout 600
cd ..
# The scoreboard worker against the interface thread, under ThreadSanitizer.
bash scripts/tsan.sh
