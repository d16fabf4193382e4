#!/usr/bin/env bash
# Installs, builds and runs every test (window tests under a virtual display);
# then builds them again with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-san and runs them there, and fuzzes
# each fuzz target for a minute (TARSION_FUZZ_SECONDS) from its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
# No file includes from a layer above its own, and only platform/ the window toolkit.
bash scripts/check-includes.sh
bash scripts/setup.sh
bash scripts/build.sh
export GDK_BACKEND=x11 NO_AT_BRIDGE=1
(cd build && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" --timeout 600)

# The checking build: the first fault a sanitizer finds ends the test. The
# only leaks let pass are the font library's caches, which it keeps until
# the process ends.
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTARSION_FUZZ=ON >/dev/null
cmake --build build-san -j"$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt"
(cd build-san && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" --timeout 600)

bash scripts/fuzz.sh build-san "${TARSION_FUZZ_SECONDS:-60}"

# The scoreboard worker against the interface thread, under ThreadSanitizer.
bash scripts/tsan.sh
