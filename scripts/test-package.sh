#!/usr/bin/env bash
# The Debian package, proved on a system that has nothing else: builds tallydoo's
# amd64 .deb with dpkg-buildpackage (in a copy of the tree, build/package/src),
# checks it with lintian, appstreamcli, desktop-file-validate and man, makes a
# minimal Debian 12 root with mmdebstrap from this machine's own apt sources,
# installs the package there with `apt-get install ./tallydoo_*.deb` (so every
# dependency must be declared), and, as a family's user inside it, plays a level
# of the adventure headless with a screenshot, writes the parent's report and
# checks the manual page, the software centre's entry, the icons and the fonts.
#
# The root is kept as build/package/root-bookworm.tar and made again when the apt
# sources change (FRESH_ROOT=1 makes it anyway); the packages the root downloads
# are kept in build/package/archives. Each run installs into a new copy of it.
# Then the same package for arm64, cross-built with the arm64 preset's toolchain
# and libraries (dpkg-buildpackage -aarm64), checked with dpkg-deb --info and lintian.
#   PACKAGE_ARCHS="amd64"   builds only those (default: this machine's and arm64)
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
out=$here/build/package
jobs=$(nproc 2>/dev/null || echo 2)
start=$SECONDS
step=$SECONDS
say() { echo "== package: $*"; }
took() { echo "   ($1: $((SECONDS - step)) s)"; step=$SECONDS; }

if ! command -v dpkg >/dev/null; then
  say "skipped: this machine has no dpkg to build a Debian package with"
  exit 0
fi
# The clean root is made and entered as root; the package is built and checked as anyone.
sudo=""
root_ok=1
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then sudo="sudo"; else root_ok=0; fi
fi

native=$(dpkg --print-architecture)
archs=${PACKAGE_ARCHS:-$native arm64}
bash scripts/deps.sh package
for arch in $archs; do
  case $arch in
    "$native") ;;
    arm64) bash scripts/deps-arm64.sh && bash scripts/deps.sh package-arm64 ;;
    *) say "cannot cross-build for $arch here (only arm64)"; exit 2 ;;
  esac
done

# 1. The package, built from the tree as it stands (committed or not), without
#    build/ and .git. The suites are not built in it: they ran above.
build_package() {
  local arch=$1
  say "building tallydoo for $arch"
  rm -rf "$out/src" "$out"/tallydoo_*"_$arch".* "$out"/tallydoo-dbgsym_*"_$arch".*
  mkdir -p "$out/src"
  tar -C "$here" --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . | tar -C "$out/src" -xf -
  build_options="nocheck parallel=$jobs"
  cross=()
  [ "$arch" != "$native" ] && cross=(-a"$arch")
  (cd "$out/src" && DEB_BUILD_OPTIONS="$build_options" dpkg-buildpackage "${cross[@]}" -us -uc -b >"$out/build-$arch.log" 2>&1) || {
    tail -40 "$out/build-$arch.log"
    say "dpkg-buildpackage failed (whole log: $out/build-$arch.log)"
    exit 1
  }
  deb=$(ls "$out"/tallydoo_*_"$arch".deb)
  took "built $(basename "$deb")"

  # 2. The package's own checks: lintian with no error and no warning, the software
  #    centre's entry, the menu entry and the manual page as their validators read them.
  say "lintian"
  lintian --fail-on error,warning --display-info "$out"/tallydoo_*_"$arch".changes
  took lintian
  files=$out/files-$arch
  rm -rf "$files" && mkdir -p "$files" && dpkg-deb -x "$deb" "$files"
}

# 3. On this machine's CPU: the validators, then a clean root to install and play in.
prove_on_a_clean_root() {
  say "validators"
  appstreamcli validate --no-net "$files/usr/share/metainfo/org.tallydoo.Tallydoo.metainfo.xml"
  desktop-file-validate "$files/usr/share/applications/tallydoo.desktop"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$files/usr/share/man/man6/tallydoo.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings"; say "the manual page has warnings"; exit 1; }
  # The entry's screenshots are moments scripts/screens.sh photographs.
  for shot in $(grep -o 'screens/[^<]*\.png' "$files/usr/share/metainfo/org.tallydoo.Tallydoo.metainfo.xml"); do
    name=$(basename "$shot" .png)
    grep -q "^= $name " scripts/screens.txt || { say "screenshot $name is no moment of scripts/screens.txt"; exit 1; }
  done
  # The software centre names the release the package is.
  version=$(dpkg-deb -f "$deb" Version)
  grep -q "<release version=\"${version%%-*}\"" "$files/usr/share/metainfo/org.tallydoo.Tallydoo.metainfo.xml" ||
    { say "the metainfo's releases do not name $version (debian/changelog)"; exit 1; }
  # What the player opens itself (SDL, SDL_mixer) is declared too: checked in the root.
  player_sonames=$(strings "$files/usr/games/tallydoo" | grep -E '^lib[A-Za-z0-9_+-]+(-[0-9.]+)?\.so\.[0-9]+$' | sort -u)
  took validators
  if [ "$root_ok" = 0 ]; then
    say "the clean root is skipped: making and entering it needs root (or sudo without a password)"
    return
  fi

  # A minimal Debian 12 root from this machine's apt sources (nothing of the repo's).
  sources=()
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$f" ] && sources+=("$f")
  done
  [ ${#sources[@]} -gt 0 ] || { say "this machine has no apt sources to make a root from"; exit 1; }
  root_tar=$out/root-bookworm.tar
  root_key=$(cat "${sources[@]}" | sha256sum | cut -c1-16)
  if [ "${FRESH_ROOT:-0}" = 1 ] || [ ! -f "$root_tar" ] || [ "$(cat "$root_tar.key" 2>/dev/null)" != "$root_key" ]; then
    say "making a minimal Debian 12 root with mmdebstrap"
    rm -f "$root_tar" "$root_tar.key"
    $sudo mmdebstrap --quiet --format=tar --variant=minbase --skip=cleanup/apt/lists bookworm "$root_tar.part" "${sources[@]}"
    $sudo mv "$root_tar.part" "$root_tar"
    echo "$root_key" > "$root_tar.key"
    took "root made"
  else
    say "the clean root of an earlier run ($root_tar)"
  fi

  # Into a new copy of the root: install, play, report, look.
  root=$(mktemp -d "$out/root.XXXXXX")
  cleanup() { $sudo rm -rf --one-file-system "$root"; }
  trap cleanup EXIT
  $sudo tar -C "$root" -xf "$root_tar"
  mkdir -p "$out/archives/partial"
  $sudo cp "$deb" "$root/tmp/"
  $sudo cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  cat > "$out/inside.sh" <<EOF
set -eu
export DEBIAN_FRONTEND=noninteractive PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games
apt-get update -qq
cd /tmp && apt-get install -y -qq --no-install-recommends ./$(basename "$deb") >/tmp/apt.log 2>&1 || { tail -30 /tmp/apt.log; exit 1; }
echo "   installed: \$(dpkg-query -W -f='\${Version} \${Installed-Size} KiB' tallydoo), with \$(grep -c '^Setting up' /tmp/apt.log) packages"
# A family's user (minbase has no useradd): the game keeps its profiles in the home.
echo 'family:x:1000:1000::/home/family:/bin/sh' >> /etc/passwd
echo 'family:x:1000:' >> /etc/group
mkdir -p /home/family && chown 1000:1000 /home/family
# A level of the adventure played to its end: every second, each answer typed
# and erased, so whatever rides in is answered; then the won level's popup.
{
  echo "open Playarea operator=1 level=1 character=1 hint_display=2"
  for s in \$(seq 55); do
    echo "wait 1"
    for k in 0 1 2 3 4 5 6 7 8 9; do echo "key \$k"; echo "key Delete"; done
    echo "key 1"; echo "key 0"; echo "key Delete"; echo "key Delete"
  done
  echo "wait 6"
  echo "screenshot /home/family/won.png"
  echo "dump"
} > /home/family/level.txt
chown family /home/family/level.txt
play() { setpriv --reuid=1000 --regid=1000 --clear-groups env HOME=/home/family USER=family PATH=\$PATH "\$@"; }
play tallydoo --headless --clock "2027-01-04 10:00:00" --script /home/family/level.txt > /tmp/dump.json
grep -q '"picture":"PopUp_next.png"' /tmp/dump.json || { echo "the won level's popup is not up"; exit 1; }
grep -q '"record":{"answers":[1-9]' /tmp/dump.json || { echo "the record holds no answer"; exit 1; }
# Every picture and font came from the installed folders.
if grep -o 'missing asset[^(]*\|[^"]*not found; using the default font' /tmp/dump.json; then exit 1; fi
[ "\$(head -c 8 /home/family/won.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "no screenshot"; exit 1; }
test -f /home/family/.local/share/tallydoo/default/store.json
test -f /home/family/.local/share/tallydoo/default/practice.sqlite
play tallydoo report --clock "2027-01-04 12:00:00" > /tmp/report.html
grep -q '<html' /tmp/report.html || { echo "the report is no page"; exit 1; }
play tallydoo report --format json --clock "2027-01-04 12:00:00" > /tmp/report.json
grep -q '"level":1,"open":true,"stars":3' /tmp/report.json || { echo "the report has no stars for level 1"; exit 1; }
echo "   played: level 1 won with 3 stars, a screenshot, the parent's report"
zcat /usr/share/man/man6/tallydoo.6.gz | grep -q '^\.TH TALLYDOO 6'
test -f /usr/share/metainfo/org.tallydoo.Tallydoo.metainfo.xml
test -f /usr/share/applications/tallydoo.desktop
for size in 48x48 64x64 128x128 256x256; do test -f /usr/share/icons/hicolor/\$size/apps/tallydoo.png; done
test -f /usr/share/icons/hicolor/scalable/apps/tallydoo.svg
for font in /usr/share/games/tallydoo/fonts/*.ttf; do
  [ -L "\$font" ] && [ -s "\$font" ] || { echo "\$font is no link to an installed font"; exit 1; }
done
for soname in $(echo $player_sonames); do
  ldconfig -p | grep -q "\$soname" || { echo "\$soname, which the player opens, is not installed"; exit 1; }
done
echo "   installed: the manual page, the software centre's entry, the menu entry, 5 icons, the fonts as links"
EOF
  say "installing and playing in a clean root"
  $sudo unshare --mount --pid --fork --mount-proc="$root/proc" sh -c '
    set -e
    mount --rbind /dev "$1/dev"
    mount --bind "$2" "$1/var/cache/apt/archives"
    cp "$3" "$1/tmp/inside.sh"
    chroot "$1" sh /tmp/inside.sh' sh "$root" "$out/archives" "$out/inside.sh"
  took "installed and played"
}

for arch in $archs; do
  build_package "$arch"
  if [ "$arch" = "$native" ]; then
    prove_on_a_clean_root
  else
    dpkg-deb --info "$deb"
  fi
done
say "passed in $((SECONDS - start)) s"
