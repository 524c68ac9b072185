#!/usr/bin/env bash
# Shows that nothing a player sees changed between two revisions: builds each
# revision (tools/build_revision.sh), takes the same screenshots with both in
# a real window under Xvfb (fixed 1/60 s steps, no sound device, a fresh
# progress record per shot) and compares them pixel by pixel.
#
# Usage: tools/compare_screens.sh REV_A REV_B
#   REV_A, REV_B  as for tools/compare_logs.sh (WORKTREE: this checkout as it stands)
# Environment:
#   SIZES="390x844 844x390"  window sizes (default: a phone upright and on its side)
#   JOBS=4                   builds and shots at once
#   COMPARE_DIR=DIR          where builds and shots go (default $TMPDIR/reelmatch-compare)
#
# The shots: the title, the map (as it starts, and zoomed and panned by random
# fingers), every level shortly after it starts, the first level at moments
# where the built-in player is in each bonus game, the success screen and a
# failure, and levels under random fingers (the first-visit guide, the no-win
# cue), and the pause menu that random fingers open ("held_" shots: the menu
# holds the game time still and the fingers wait on it, so the picture stands;
# the run is ended after HELD_SECONDS of wall time, default 100, and saves it
# then). Prints "NAME SIZE: identical" or "NAME SIZE: different
# (N pixels)" and exits 1 when any shot differs or could not be taken, 2 on a
# usage or build error. Any other run that does not end by itself is ended
# after 15 minutes (SIGTERM: the window closes and saves what it shows).
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: tools/compare_screens.sh REV_A REV_B" >&2; exit 2; }
command -v xvfb-run >/dev/null && command -v compare >/dev/null ||
  { echo "needs xvfb-run and ImageMagick's compare" >&2; exit 2; }
cd "$(dirname "$0")/.."
repo=$(pwd)
sizes=${SIZES:-390x844 844x390}
jobs=${JOBS:-4}
root=${COMPARE_DIR:-${TMPDIR:-/tmp}/reelmatch-compare}

# name seconds seed arguments...
shots() {
  echo "title 2 3"
  echo "map 3 3 --scene LevelMap"
  for m in 1 2 3 4 5 6; do echo "map_fingers_$m 8 $m --scene LevelMap --monkey $m"; done
  echo "from_title 40 3 --autoplay"
  for n in $(seq 1 12); do echo "level_$n 9 3 --scene casino_level_$n --autoplay"; done
  echo "bonus_dice 12 3 --scene casino_level_1 --autoplay"
  echo "dice_award 15.5 3 --scene casino_level_1 --autoplay"
  echo "free_spins 18 3 --scene casino_level_1 --autoplay"
  echo "bonus_wheel 27.5 4 --scene casino_level_1 --autoplay"
  echo "bonus_hunt 21 2 --scene casino_level_1 --autoplay"
  echo "success 82 2 --scene casino_level_1 --autoplay"
  echo "level_12_late 150 1 --scene casino_level_12 --autoplay"
  for m in 1 2 3 4 5 6; do echo "level_fingers_$m 20 $m --scene casino_level_1 --monkey $m"; done
  for m in 7 8; do echo "level_7_fingers_$m 30 $m --scene casino_level_7 --monkey $m"; done
  for m in 19 20; do echo "held_level_fingers_$m 45 $m --scene casino_level_1 --monkey $m"; done
}

take_all() {  # folder
  local dir=$1
  rm -rf "$dir/shots" && mkdir -p "$dir/shots/stores"
  for size in $sizes; do shots | sed "s/^/$size /"; done |
    xargs -P "$jobs" -L 1 sh -c '
      dir=$0 size=$1 name=$2 secs=$3 seed=$4; shift 4
      limit=900
      case $name in held_*) limit=${HELD_SECONDS:-100} ;; esac
      REELMATCH_NO_AUDIO=1 REELMATCH_FIXED_STEP=1 xvfb-run -a -s "-screen 0 1920x1920x24" \
        timeout "$limit" "$dir/src/build/reelmatch" --size "$size" --seed "$seed" --seconds "$secs" \
        --store "$dir/shots/stores/$name-$size.db" --screenshot "$dir/shots/$name-$size.png" "$@" \
        >"$dir/shots/$name-$size.out" 2>&1 || echo "$name $size" >>"$dir/shots/failed"' "$dir"
}

dir_a=$(JOBS=$jobs COMPARE_DIR=$root "$repo/tools/build_revision.sh" "$1")
dir_b=$(JOBS=$jobs COMPARE_DIR=$root "$repo/tools/build_revision.sh" "$2")
take_all "$dir_a"
take_all "$dir_b"

status=0
for size in $sizes; do
  while read -r name _; do
    a="$dir_a/shots/$name-$size.png" b="$dir_b/shots/$name-$size.png"
    if [ ! -s "$a" ] || [ ! -s "$b" ]; then
      echo "$name $size: not taken (see $dir_a/shots, $dir_b/shots)"
      status=1
    elif cmp -s "$a" "$b"; then
      echo "$name $size: identical"
    else
      px=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
      if [ "$px" = 0 ]; then echo "$name $size: identical"; else echo "$name $size: different ($px pixels)"; status=1; fi
    fi
  done < <(shots)
done
echo "shots: $dir_a/shots $dir_b/shots"
exit $status
