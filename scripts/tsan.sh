#!/usr/bin/env bash
# The scoreboard manager's tests (its worker against the interface thread)
# in a separate build under ThreadSanitizer; any race report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j"$(nproc)" --target links_tests standins
TSAN_OPTIONS="halt_on_error=1 exitcode=66" ./build-tsan/bin/links_tests --gtest_filter='ScoreboardManager.*'
