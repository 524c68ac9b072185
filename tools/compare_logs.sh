#!/usr/bin/env bash
# Shows that nothing a player sees or hears changed between two revisions:
# builds each revision (release, in its own folder outside this checkout),
# runs the built-in player headless for a fixed stretch of game time on a row
# of seeds, and compares the two logs seed by seed.
#
# Usage: tools/compare_logs.sh REV_A REV_B
#   REV_A, REV_B  anything git understands (main, HEAD~3, a hash); the special
#                 name WORKTREE means this checkout as it stands, uncommitted
#                 changes included; a folder holding a built checkout
#                 (FOLDER/build/reelmatch) is run as it is.
# Environment:
#   SEEDS="1 2 3"     seeds to run (default 1..20)
#   RUN_SECONDS=600   game time per run
#   JOBS=6            builds and runs at once
#   COMPARE_DIR=DIR   where builds and logs go (default $TMPDIR/reelmatch-compare);
#                     a revision already built there is not built again
#
# Every run starts from an empty progress record of its own, so the two
# revisions play from the same state. Prints "seed S: identical" or
# "seed S: different" (with the first differing lines) and exits 1 when any
# seed differs, 2 on a usage or build error.
set -euo pipefail

usage() { echo "usage: tools/compare_logs.sh REV_A REV_B" >&2; exit 2; }
[ $# -eq 2 ] || usage

cd "$(dirname "$0")/.."
repo=$(pwd)
seeds=${SEEDS:-$(seq 1 20)}
run_seconds=${RUN_SECONDS:-600}
jobs=${JOBS:-6}
root=${COMPARE_DIR:-${TMPDIR:-/tmp}/reelmatch-compare}
mkdir -p "$root"

# Builds a revision (tools/build_revision.sh) and prints its folder.
build_rev() { JOBS=$jobs COMPARE_DIR=$root "$repo/tools/build_revision.sh" "$1"; }

# Runs every seed for one build, $jobs at a time; logs go to DIR/logs.
run_seeds() {
  local dir=$1
  rm -rf "$dir/logs" "$dir/stores" && mkdir -p "$dir/logs" "$dir/stores"
  printf '%s\n' $seeds | xargs -P "$jobs" -I{} sh -c \
    '"$1/src/build/reelmatch" --headless --autoplay --seed "$2" --seconds "$3" --store "$1/stores/seed-$2.db" --log \
       >"$1/logs/seed-$2.log" 2>"$1/logs/seed-$2.err" || echo "$2 $?" >>"$1/logs/failed"' \
    _ "$dir" {} "$run_seconds"
}

dir_a=$(build_rev "$1")
dir_b=$(build_rev "$2")
run_seeds "$dir_a"
run_seeds "$dir_b"

status=0
for s in $seeds; do
  la="$dir_a/logs/seed-$s.log" lb="$dir_b/logs/seed-$s.log"
  if [ ! -s "$la" ] || [ ! -s "$lb" ]; then
    echo "seed $s: different (a run wrote no log; see $dir_a/logs, $dir_b/logs)"
    status=1
  elif cmp -s "$la" "$lb"; then
    echo "seed $s: identical ($(wc -l <"$la") lines)"
  else
    echo "seed $s: different"
    diff "$la" "$lb" | head -n 6 | sed 's/^/    /'
    status=1
  fi
done
for d in "$dir_a" "$dir_b"; do
  if [ -f "$d/logs/failed" ]; then
    echo "runs that exited with an error (seed status) in $d:"; sed 's/^/    /' "$d/logs/failed"
    status=1
  fi
done
echo "logs: $dir_a/logs $dir_b/logs"
exit $status
