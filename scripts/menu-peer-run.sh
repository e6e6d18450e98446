#!/usr/bin/env bash
# The player on its main menu beside TuxMath, each on its own virtual display,
# measured over the same SECONDS (default 20): CPU share of a core and peak RSS,
# and beside each the CPU share of its X server (what showing the frames costs).
# The player first passes its splash (a click on play, as a child would) and the
# menu settles for 5 s; the store is one from an earlier day, so no reward popup
# covers the menu. Pass --rewards to measure the menu with the day's popup open.
# Usage: scripts/menu-peer-run.sh PLAYER [SECONDS] [--rewards]
# Needs xvfb, xdotool and tuxmath (scripts/packages-bench.txt).
set -euo pipefail
player=$(realpath "$1"); seconds=${2:-20}; rewards=${3:-}
work=$(mktemp -d); pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; }
trap cleanup EXIT

display() {  # free display number from $1 on
    local n=$1
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak() { awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

ours=$(display 140); Xvfb ":$ours" -screen 0 1024x768x24 >/dev/null 2>&1 & ourX=$!; pids+=($ourX)
theirs=$(display $((ours + 1))); Xvfb ":$theirs" -screen 0 1024x768x24 >/dev/null 2>&1 & theirX=$!; pids+=($theirX)
sleep 1

data="$work/data"
if [ "$rewards" != --rewards ]; then
    # A first launch long ago: today is a plain day.
    echo "frames 2" | "$player" --headless --data "$data" --clock "2024-03-10 09:00:00" --script - >/dev/null 2>&1
fi
DISPLAY=":$ours" "$player" --data "$data" --stats >"$work/tallydoo.out" 2>&1 & game=$!; pids+=($game)
DISPLAY=":$theirs" HOME="$work" /usr/games/tuxmath --windowed --nosound >"$work/tuxmath.out" 2>&1 & tux=$!; pids+=($tux)

window=$(DISPLAY=":$ours" xdotool search --sync --onlyvisible --name Tallydoo | head -n 1)
sleep 2
DISPLAY=":$ours" xdotool mousemove --window "$window" 538 565 click 1  # the splash's play
sleep 5

g0=$(ticks $game); t0=$(ticks $tux); gx0=$(ticks $ourX); tx0=$(ticks $theirX)
sleep "$seconds"
g1=$(ticks $game); t1=$(ticks $tux); gx1=$(ticks $ourX); tx1=$(ticks $theirX)
hz=$(getconf CLK_TCK)
for row in "tallydoo $g0 $g1 $(peak $game) $gx0 $gx1" "tuxmath $t0 $t1 $(peak $tux) $tx0 $tx1"; do
    set -- $row
    awk -v n="$1" -v a="$2" -v b="$3" -v r="$4" -v xa="$5" -v xb="$6" -v s="$seconds" -v hz="$hz" \
        'BEGIN { c = (b - a) / hz; x = (xb - xa) / hz;
                 printf "%-9s on its menu: CPU %6.2f s over %s s (%.1f%% of a core), X server %.1f%%, peak RSS %s MB\n",
                        n, c, s, 100 * c / s, 100 * x / s, r }'
done
kill -TERM $game 2>/dev/null || true
wait $game 2>/dev/null || true
grep -h 'drawing with\|frames shown\|repainted a frame' "$work/tallydoo.out" || true  # from its start, the splash's few frames included
