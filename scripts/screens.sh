#!/usr/bin/env bash
# Plays the game headless through every moment in scripts/screens.txt and writes
# a screenshot of each (and of the parents' report, where chromium is installed),
# with the language column (a few moments in each of the six languages, a row
# each), and one captioned contact sheet of them all:
#   bash scripts/screens.sh [OUT_DIR]      (default build/screens)
# BUILD=build/dev uses another build folder (default build/release, built if needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BUILD:-build/release}
out=$(realpath -m "${1:-build/screens}")
if [ "$build" = build/release ]; then
    [ -f build/release/CMakeCache.txt ] || cmake --preset release
    cmake --build build/release -j"$(nproc)" --target tallydoo_player assets assetgen
fi
player="$build/desktop/tallydoo"
# Only what an earlier run of this script wrote is cleared: OUT_DIR may hold other files.
mkdir -p "$out"
rm -rf "$out/runs"
rm -f "$out"/[0-9][0-9]-*.png "$out"/lang-*.png "$out/contact-sheet.png" "$out/sheet.txt"
mkdir -p "$out/runs/lang"
: > "$out/sheet.txt"

# One script per run: each moment line becomes a screenshot of its name. A run
# marked "@languages" is written once, with @LANG@ where its language goes, and
# played below in each language.
awk -v out="$out" '
    /^[[:space:]]*(#|$)/ { next }
    /^\[/ { run = substr($0, 2, index($0, "]") - 2); langs = sub(/ @languages$/, "", run)
            file = out "/runs/" (langs ? "lang/" : "") run ".txt"; printf "" > file; next }
    /^= / && langs { caption = $0; sub(/^= [^ ]+ [^ ]+ ?/, "", caption)
            print "screenshot " out "/lang-" run "-@LANG@.png" >> file
            print caption > (out "/runs/lang/" run ".caption"); next }
    /^= / { n++; shot = sprintf("%s/%02d-%s.png", out, n, $2)
            caption = $0; sub(/^= [^ ]+ [^ ]+ ?/, "", caption)
            print "screenshot " shot >> file
            printf "%s\t%s\n", shot, caption >> (out "/sheet.txt"); next }
    /^@repeat / { times = $2; body = ""; repeating = 1; next }
    /^@end/ { for (t = 0; t < times; t++) printf "%s", body >> file; repeating = 0; next }
    repeating { body = body $0 "\n"; next }
    { print >> file }
' scripts/screens.txt

for script in "$out"/runs/*.txt; do
    [ -f "$script" ] || continue
    data="$out/runs/$(basename "$script" .txt).data"
    "$player" --headless --data "$data" --assets "$build/assets" --clock "2015-03-20 12:00:00" --seed 7 \
        --script "$script" > /dev/null
done
# The parents' page of the profile that won world 1, on its day of play, as a
# browser shows it on a phone (light and dark) and on a desk.
report="$out/runs/world-1-win.data"
if [ -d "$report" ] && command -v chromium > /dev/null 2>&1; then
    "$player" report --data "$report" --clock "2015-03-20 18:00:00" --out "$out/runs/report.html" > /dev/null
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # root cannot start chromium's sandbox
    while IFS='|' read -r size flags name caption; do
        shot="$out/$(printf '%02d' $(($(wc -l < "$out/sheet.txt") + 1)))-$name.png"
        # shellcheck disable=SC2086  # flags are words
        HOME="$out/runs" chromium --headless "${sandbox[@]}" --disable-gpu --hide-scrollbars --window-size="$size" \
            $flags --screenshot="$shot" "file://$out/runs/report.html" > /dev/null 2>&1 &&
            printf '%s\t%s\n' "$shot" "$caption" >> "$out/sheet.txt"
    done << 'PAGES'
390,844||report-phone|The parents' page on a phone (390 px)
390,844|--force-dark-mode|report-phone-dark|The parents' page on a phone, dark
1024,768||report-desk|The parents' page on a desk (1024 px)
PAGES
fi
# The language column: every "@languages" moment in the six languages, one row
# each, starting on a row of their own ("-" on the sheet's list).
languages="en fr de es pt it"
if compgen -G "$out/runs/lang/*.txt" > /dev/null; then
    echo "-" >> "$out/sheet.txt"
    for script in "$out"/runs/lang/*.txt; do
        run=$(basename "$script" .txt)
        for code in $languages; do
            sed "s/@LANG@/$code/g" "$script" > "$out/runs/lang/$run-$code.script"
            "$player" --headless --lang "$code" --data "$out/runs/lang/$run-$code.data" --assets "$build/assets" \
                --clock "2015-03-20 12:00:00" --seed 7 --script "$out/runs/lang/$run-$code.script" > /dev/null
            printf '%s\t%s: %s\n' "$out/lang-$run-$code.png" "$code" "$(cat "$out/runs/lang/$run.caption")" >> "$out/sheet.txt"
        done
    done
fi
"$build/tools/assetgen/assetgen" --screens "$out/sheet.txt" --sheet "$out/contact-sheet.png"
echo "screens: $(grep -vc '^-$' "$out/sheet.txt") moments in $out, contact sheet $out/contact-sheet.png"
