#!/usr/bin/env bash
# Installs what the arm64 build and its tests under qemu need (scripts/packages-arm64.txt)
# through Debian's multiarch: the arm64 architecture is added to dpkg once, then the
# arm64 builds of the libraries sit beside the host's. Nothing is removed: should apt
# want to take a host package away for an arm64 one, it stops instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ "$(dpkg --print-architecture)" != arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "deps-arm64: adding the arm64 architecture to dpkg"
  $sudo dpkg --add-architecture arm64
fi
exec bash "$here/deps.sh" arm64
