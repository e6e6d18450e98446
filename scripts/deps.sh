#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing,
# and those of scripts/packages-NAME.txt for each NAME given ("bench": what only
# the benchmarks need). Does nothing (and asks apt nothing) when everything is
# already there.
#   deps.sh [NAME...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages.txt")
for name in "$@"; do
  case "$name" in
    *[!a-z0-9-]*|"") echo "deps: \"$name\" is not a package list name" >&2; exit 2 ;;
  esac
  [ -f "$here/packages-$name.txt" ] || { echo "deps: no list scripts/packages-$name.txt" >&2; exit 2; }
  lists+=("$here/packages-$name.txt")
done
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${lists[@]}" | grep -v '^$')
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}"
