#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS (default 60).
# Fails on any crash, leak or sanitizer report; the input that caused it is
# kept under build/fuzz/artifacts/.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
targets=(fuzz_store_load fuzz_json_message fuzz_bitmap_font fuzz_particle_plist fuzz_png fuzz_script)

cd "$root"
[ -f "$build/CMakeCache.txt" ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j8 --target "${targets[@]}"

mkdir -p "$build/artifacts"
status=0
for target in "${targets[@]}"; do
    name="${target#fuzz_}"
    corpus="$build/corpus/$name"   # grows between runs; the seeds stay untouched
    mkdir -p "$corpus"
    dict=()
    [[ -f "$root/fuzz/$name.dict" ]] && dict=(-dict="$root/fuzz/$name.dict")
    echo "== $target for ${seconds}s"
    if ! UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "${dict[@]}" \
        "$corpus" "$root/fuzz/corpus/$name" 2>"$build/$target.log"; then
        echo "!! $target failed; see $build/$target.log and $build/artifacts/" >&2
        tail -n 40 "$build/$target.log" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$target.log" | tail -n 2 || true
    fi
done
exit "$status"
