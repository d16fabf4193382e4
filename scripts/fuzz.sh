#!/usr/bin/env bash
# Fuzzes every target of a build made with -DTARSION_FUZZ=ON for a while,
# all at once, from the seeds in tests/fuzz/corpus/<target>.
#
#   bash scripts/fuzz.sh [build folder] [seconds per target]
#
# New inputs and anything found go to <build folder>/fuzz/<target>/ (the
# seeds are left as they are). Fails when a target found a crash, a leak,
# a slow input or one that takes too much memory.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-san}"
seconds="${2:-60}"
corpus="tests/fuzz/corpus"
targets=$(cd "$corpus" && ls -d fuzz_* 2>/dev/null)
if [ -z "$targets" ]; then
  echo "no seeds under $corpus" >&2
  exit 1
fi
for target in $targets; do
  if [ ! -x "$build/bin/$target" ]; then
    echo "$build/bin/$target is missing: configure $build with -DTARSION_FUZZ=ON" >&2
    exit 1
  fi
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

pids=()
for target in $targets; do
  work="$build/fuzz/$target"
  rm -rf "$work"
  mkdir -p "$work/new"
  "$build/bin/$target" "$work/new" "$corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/" >"$work/log" 2>&1 &
  pids+=("$!")
done

failed=0
i=0
for target in $targets; do
  work="$build/fuzz/$target"
  status=0
  wait "${pids[$i]}" || status=$?
  i=$((i + 1))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  cover=$(grep -o 'cov: [0-9]*' "$work/log" | tail -1 | cut -d' ' -f2)
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} inputs in ${seconds} s, ${cover:-?} edges covered, nothing found"
  else
    failed=1
    echo "$target: FOUND a fault (exit $status) after ${runs:-?} inputs; log $work/log"
    ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-* 2>/dev/null || true
    grep -m1 -E 'ERROR|runtime error|broken promise|terminate called' "$work/log" || true
  fi
done
exit "$failed"
