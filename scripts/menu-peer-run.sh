#!/usr/bin/env bash
# The player at a moment of the game beside TuxMath on its menu, each on its own
# virtual display, measured over the same SECONDS: CPU share of a core and peak
# RSS, and beside each the CPU share of its X server (what showing the frames
# costs).
#
# The player gets there by a walk, scripts/walks/NAME.txt (default: menu),
# played in its window as a child would: from the splash on, `tap X Y` (design
# points, origin lower left) clicks the window at X, 768 - Y, `wait S` sleeps S
# seconds, `key K` presses the key (the headless player's key names). The walk's
# header says what it reaches and what the window covers:
#   # moment: on the adventure                     what the printed line says
#   # shows: Playarea Lives>0 ...                  the screen (checked headless by tests/walks)
#   # seconds: 8                                   the window when SECONDS is not given
#   # holds: 10                                    how long the moment lasts at least
#   # store: fresh                                 a first launch today (else long ago)
# The window starts as the walk's last line ends; a SECONDS past what the moment
# holds is cut to it (the fail popup or a game's over screen is not the moment).
# Walks: menu (the settled main menu, 20 s), rewards (the menu with the day's
# rewards popup open, 20 s), adventure (the first level past its lesson,
# questions riding in, 8 s), bicycle (the race, 20 s), balloons, matching,
# sumon, slide (30 s each), matching-opening (the pig match's first 3 s, its
# blocks settling under the help card), jelly (4 s: the first jelly ends it).
#
# The store is one from an earlier day, so no reward popup covers anything,
# unless the walk asks a fresh store; --rewards is the rewards walk. The
# player runs with --seed 1, so a walk plays the same game each time. With the
# walk played, the player is sent SIGUSR1, so its --stats count the window's
# frames too.
# Usage: scripts/menu-peer-run.sh PLAYER [SECONDS] [--rewards | --walk NAME]
# Needs xvfb, xdotool and tuxmath (scripts/packages-bench.txt).
set -euo pipefail
walks=$(dirname "$(realpath "$0")")/walks
usage() { sed -n 's/^# Usage: //p' "$0" >&2; exit 2; }
[ $# -ge 1 ] || usage
player=$(realpath "$1"); shift
seconds=""; name=menu; rewards=""
if [[ ${1:-} =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
while [ $# -gt 0 ]; do
    case $1 in
        --rewards) rewards=yes; name=rewards ;;
        --walk) [ $# -ge 2 ] || usage; name=$2; shift ;;
        *) usage ;;
    esac
    shift
done
# A walk is named, never a path: only the files beside this script are played.
if ! [[ $name =~ ^[a-z0-9-]+$ ]] || [ ! -f "$walks/$name.txt" ]; then
    echo "no walk \"$name\"; the walks are: $(cd "$walks" && ls -- *.txt | sed 's/\.txt$//' | tr '\n' ' ')" >&2
    exit 2
fi
if [ -n "$rewards" ] && [ "$name" != rewards ]; then
    echo "--rewards is the rewards walk: the popup would stop any other walk" >&2
    exit 2
fi
walk="$walks/$name.txt"
header() { sed -n "s/^# $1: //p" "$walk" | head -n 1; }
moment=$(header moment); holds=$(header holds); store=$(header store)
seconds=${seconds:-$(header seconds)}
if [ -n "$holds" ] && [ "$seconds" -gt "$holds" ]; then
    echo "(the walk $name holds its moment $holds s: measuring $holds s, not $seconds)" >&2
    seconds=$holds
fi

work=$(mktemp -d); pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# A virtual display of its own: Xvfb takes a free number itself and writes it
# once it listens, so two runs on one machine never share a display.
xserver() {  # NAME: starts the server, sets NAME_display and NAME_pid
    local file="$work/display-$1" n
    Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$file" >/dev/null 2>&1 &
    printf -v "${1}_pid" %s $!
    pids+=($!)
    for _ in $(seq 100); do
        n=$(tr -dc 0-9 <"$file")
        [ -n "$n" ] && { printf -v "${1}_display" %s "$n"; return 0; }
        sleep 0.1
    done
    echo "the virtual display for $1 did not start" >&2
    exit 1
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
alive() { [ -e "/proc/$1/stat" ] && [ "$(awk '{print $3}' "/proc/$1/stat")" != Z ]; }
peak() { awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
number() { [[ $1 =~ ^[0-9]+(\.[0-9]+)?$ ]]; }

# Plays the walk in the window, line by line; a line it cannot play stops the run.
play() {
    local n=0 line verb a b
    while IFS= read -r line || [ -n "$line" ]; do
        n=$((n + 1))
        line=${line%%#*}
        read -r verb a b <<<"$line" || true
        case $verb in
            "") ;;
            tap)
                number "$a" && number "$b" || { echo "$walk:$n: tap needs X Y" >&2; return 1; }
                xdotool mousemove --window "$window" $(awk -v x="$a" -v y="$b" 'BEGIN { printf "%.0f %.0f", x, 768 - y }') click 1 ;;
            wait)
                number "$a" || { echo "$walk:$n: wait needs seconds" >&2; return 1; }
                sleep "$a" ;;
            key)
                case $a in
                    [0-9] | Delete | Up | Down | Left | Right | Escape) xdotool key "$a" ;;
                    Enter) xdotool key Return ;;
                    Space) xdotool key space ;;
                    P) xdotool key p ;;
                    *) echo "$walk:$n: no key \"$a\"" >&2; return 1 ;;
                esac ;;
            *) echo "$walk:$n: a window walk has tap, wait and key only, not \"$verb\"" >&2; return 1 ;;
        esac
    done <"$walk"
}

xserver our; xserver their
ours=$our_display ourX=$our_pid theirs=$their_display theirX=$their_pid

data="$work/data"
if [ "$store" != fresh ]; then
    # A first launch long ago: today is a plain day.
    echo "frames 2" | "$player" --headless --data "$data" --clock "2024-03-10 09:00:00" --script - >/dev/null 2>&1
fi
DISPLAY=":$ours" "$player" --data "$data" --seed 1 --stats >"$work/tallydoo.out" 2>&1 & game=$!; pids+=($game)
DISPLAY=":$theirs" HOME="$work" /usr/games/tuxmath --windowed --nosound >"$work/tuxmath.out" 2>&1 & tux=$!; pids+=($tux)

export DISPLAY=":$ours"
# A player that never shows its window stops the run rather than hanging it.
window=$(timeout 60 xdotool search --sync --onlyvisible --name Tallydoo | head -n 1) || true
[ -n "$window" ] || { echo "the player showed no window:" >&2; cat "$work/tallydoo.out" >&2; exit 1; }
play

# The player counts its frames from here too (besides from its start).
kill -USR1 $game
g0=$(ticks $game); t0=$(ticks $tux); gx0=$(ticks $ourX); tx0=$(ticks $theirX)
sleep "$seconds"
if ! alive $game; then
    echo "the player quit before the window's end:" >&2; cat "$work/tallydoo.out" >&2; exit 1
fi
g1=$(ticks $game); t1=$(ticks $tux); gx1=$(ticks $ourX); tx1=$(ticks $theirX)
hz=$(getconf CLK_TCK)
rows=("tallydoo|$moment|$g0 $g1 $(peak $game) $gx0 $gx1")
# A peer that went away mid-window would read as idle: its row is left out, saying why.
if alive $tux && alive $theirX && alive $ourX; then
    rows+=("tuxmath|on its menu|$t0 $t1 $(peak $tux) $tx0 $tx1")
else
    echo "(TuxMath or a virtual display quit before the window's end: TuxMath's row is left out)" >&2
fi
for row in "${rows[@]}"; do
    IFS='|' read -r who where counts <<<"$row"
    set -- $counts
    awk -v n="$who" -v m="$where" -v a="$1" -v b="$2" -v r="$3" -v xa="$4" -v xb="$5" -v s="$seconds" -v hz="$hz" \
        'BEGIN { c = (b - a) / hz; x = (xb - xa) / hz;
                 printf "%-9s %s: CPU %6.2f s over %s s (%.1f%% of a core), X server %.1f%%, peak RSS %s MB\n",
                        n, m, c, s, 100 * c / s, 100 * x / s, r }'
done
kill -TERM $game 2>/dev/null || true
wait $game 2>/dev/null || true
grep -h 'drawing with\|frames shown' "$work/tallydoo.out" || true  # since its start, and over the window
