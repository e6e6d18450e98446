#!/usr/bin/env bash
# The core built for the phones' CPU: installs the arm64 toolchain and libraries
# (scripts/deps-arm64.sh), cross-builds the `arm64` preset (libtallydoo.so, the
# headless player, the suites) and runs the suites that need no window under
# qemu-user, with ctest. The assets come from the native dev build (the asset
# generator is a tool of this machine). Run twice, it only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
start=$SECONDS

bash scripts/deps-arm64.sh

if [ ! -f build/dev/assets/Icon.png ]; then
  [ -f build/dev/CMakeCache.txt ] || cmake --preset dev >/dev/null
  cmake --build --preset dev --target assets -j "$jobs"
fi
[ -f build/arm64/CMakeCache.txt ] || cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"

# Cases left to the native run, each for its reason.
native_only=(
  # the window player: SDL_mixer's arm64 package cannot be installed beside the host's
  'CliTest.OnAVirtualDisplayThePlayerDrawsItsFirstFrameAndClosesWhenInterrupted'
  'CliTest.WithoutASoundDeviceThePlayerSaysSoInOneLine'
  # draws every frame of a long script with the software rasteriser inside the
  # emulator: three minutes here, one second natively
  'CliTest.AScreenshotAfterUndrawnFramesShowsWhatEveryFrameDrawnShows'
)
exclude=$(IFS='|'; echo "^(${native_only[*]})\$")

echo "== arm64 tests under qemu"
ctest --preset arm64 -j "$jobs" -E "$exclude"
echo "== arm64: built and tested in $((SECONDS - start)) s"
