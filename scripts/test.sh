#!/usr/bin/env bash
# The project's test command: installs what is missing, builds, and runs the
# benchmarks, the fuzzers and every test suite. Run twice, it only rebuilds
# what changed.
#   FUZZ_SECONDS=N   seconds per fuzz target (default 60; 0 skips fuzzing)
#   BENCH=0          skip the benchmarks (and the packages only they need)
#   PEER_SECONDS=N   seconds of the peer run (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

if [ "${BENCH:-1}" != 0 ]; then bash scripts/deps.sh bench; else bash scripts/deps.sh; fi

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
  # The question policies taught to the same simulated children (README: Practise what's hard).
  if [ -x build/release/desktop/tallydoo ]; then
    echo "== simulated learners"
    build/release/desktop/tallydoo simulate
  fi
  for extra in build/release/desktop/render_bench build/release/engine/render/gles/render_bench; do
    if [ -x "$extra" ]; then "$extra" --benchmark_min_time=0.1; fi
  done
  # Frames of the game's moments: mean and worst, drawn and not drawn.
  if [ -x build/release/bench/scene_bench ]; then
    echo "== scene frames"
    build/release/bench/scene_bench --benchmark_counters_tabular=true
  fi
  # Our renderer beside SDL's own 2D renderer on the same off-screen surface.
  if [ -x build/release/bench/renderer_vs_sdl ]; then
    echo "== our renderer beside SDL_Renderer"
    build/release/bench/renderer_vs_sdl
  fi
  # The player beside two other children's games, each on its own virtual display,
  # where the shared peer-run tool sits next to the checkout.
  peer=../shared/tools/peer-run.sh
  if [ -f "$peer" ]; then
    echo "== the player beside its peers (${PEER_SECONDS:-20} s each)"
    bash "$peer" "$PWD/build/release/desktop/tallydoo" "${PEER_SECONDS:-20}"
  fi
  # That run shows the player's splash; these its main menu, the adventure and the
  # bicycle race (the whole screen scrolls: the dearest mini-game to show), each
  # beside TuxMath's menu. The two walks take about 80 s together.
  if command -v xdotool >/dev/null && [ -x /usr/games/tuxmath ]; then
    echo "== the player's main menu beside TuxMath's (${PEER_SECONDS:-20} s)"
    bash scripts/menu-peer-run.sh build/release/desktop/tallydoo "${PEER_SECONDS:-20}" || echo "(the main-menu run did not finish)"
    for walk in adventure bicycle; do
      echo "== the player's $walk in a window beside TuxMath's"
      bash scripts/menu-peer-run.sh build/release/desktop/tallydoo --walk "$walk" || echo "(the $walk run did not finish)"
    done
  fi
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

# The Debian package, installed and played on a clean Debian 12 root.
bash scripts/test-package.sh

# The same core built for the phones' CPU, its suites run under qemu.
bash scripts/test-arm64.sh
