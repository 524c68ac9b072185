#!/usr/bin/env bash
# tools/monkey.sh N [FIRST_SEED] [SECONDS]: a long random-input campaign of the
# real program. Runs seeds FIRST_SEED .. FIRST_SEED+N-1 (default 1) of
#   build/reelmatch --headless --monkey S --autoplay --seconds SECONDS --log
# (default 600 s of game time), each from the title, the map or the level in
# turn, on a progress file of its own, a few at a time, and reports runs, level
# ends and failures. A failure: a non-zero exit, a sanitizer or crash report,
# or a run with no level end. Uses REELMATCH_BIN when set (e.g. the sanitizer
# build's build/asan/reelmatch). Exit status 1 when any run failed.
set -uo pipefail
cd "$(dirname "$0")/.."
n=${1:?usage: tools/monkey.sh N [FIRST_SEED] [SECONDS]}
first=${2:-1}
secs=${3:-600}
bin=${REELMATCH_BIN:-build/reelmatch}
[ -x "$bin" ] || { echo "monkey.sh: $bin not found (cmake --build --preset release)" >&2; exit 2; }
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
    local seed=$1 scenes=(Title LevelMap casino_level_1)
    local scene=${scenes[$((seed % 3))]}
    local out="$work/$seed"
    "$bin" --headless --monkey "$seed" --autoplay --seed "$seed" --scene "$scene" --seconds "$secs" --log \
        --store "$work/$seed.db" >"$out.log" 2>"$out.err"
    local rc=$?
    local ends
    ends=$(grep -cE '^(Level Completed|Level Failed)$' "$out.log")
    local why=""
    [ "$rc" -ne 0 ] && why="exit $rc"
    grep -qE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|Segmentation fault|Aborted' "$out.err" && why="${why:+$why, }sanitizer or crash report"
    [ "$ends" -eq 0 ] && why="${why:+$why, }no level end"
    echo "$seed $scene $ends ${why:-ok}" >"$out.result"
}
export -f run_one
export bin secs work

seq "$first" $((first + n - 1)) | xargs -P "$jobs" -I{} bash -c 'run_one {}'

runs=0 ends=0 failures=0
for f in "$work"/*.result; do
    read -r seed scene e why <"$f"
    runs=$((runs + 1))
    ends=$((ends + e))
    if [ "$why" != "ok" ]; then
        failures=$((failures + 1))
        echo "FAIL seed $seed (from $scene): $why" >&2
        tail -5 "$work/$seed.err" >&2
    fi
done
echo "monkey campaign: $runs runs, $ends level ends, $failures failures ($secs s of game time each, $bin)"
[ "$failures" -eq 0 ]
