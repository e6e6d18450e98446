#!/usr/bin/env bash
# The project's test command: installs what is missing, builds, and runs the
# benchmarks, the fuzzers and every test suite. Run twice, it only rebuilds
# what changed.
#   FUZZ_SECONDS=N   seconds per fuzz target (default 60; 0 skips fuzzing)
#   BENCH=0          skip the benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/deps.sh

configure() {  # preset
  if [ ! -f "build/$1/CMakeCache.txt" ]; then cmake --preset "$1" >/dev/null; fi
}

# Benchmarks run on the optimised build.
if [ "${BENCH:-1}" != 0 ]; then
  configure release
  cmake --build --preset release -j "$jobs"
  if [ -x build/release/bench/stagekit_bench ]; then
    echo "== benchmarks"
    build/release/bench/stagekit_bench --benchmark_min_time=0.1
  fi
  for extra in build/release/desktop/render_bench build/release/engine/render/gles/render_bench; do
    if [ -x "$extra" ]; then "$extra" --benchmark_min_time=0.1; fi
  done
fi

if [ "${FUZZ_SECONDS:-60}" != 0 ] && [ -f fuzz/run.sh ]; then
  echo "== fuzzing"
  bash fuzz/run.sh "${FUZZ_SECONDS:-60}"
fi

# Tests run on the debug build with AddressSanitizer and UndefinedBehaviorSanitizer.
configure dev
cmake --build --preset dev -j "$jobs"
echo "== tests"
ctest --preset dev -j "$jobs"
