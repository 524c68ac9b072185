#!/usr/bin/env bash
# Builds the program of one revision in a folder of its own outside this
# checkout and prints that folder (the program is FOLDER/src/build/reelmatch).
# Used by tools/compare_logs.sh and tools/compare_screens.sh.
#
# Usage: tools/build_revision.sh REV
#   REV  anything git understands (main, HEAD~3, a hash); the special name
#        WORKTREE means this checkout as it stands, uncommitted changes included;
#        a folder holding a built checkout (FOLDER/build/reelmatch) is used as it is.
# Environment:
#   JOBS=6          build jobs
#   COMPARE_DIR=DIR where builds go (default $TMPDIR/reelmatch-compare); a
#                   revision already built there is not built again
# Exits 2 on a usage or build error.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: tools/build_revision.sh REV" >&2; exit 2; }
cd "$(dirname "$0")/.."
rev=$1
jobs=${JOBS:-6}
root=${COMPARE_DIR:-${TMPDIR:-/tmp}/reelmatch-compare}
mkdir -p "$root"

if [ -d "$rev" ] && [ -x "$rev/build/reelmatch" ]; then
  dir="$root/checkout-$(cd "$rev" && pwd | tr / _)"
  mkdir -p "$dir" && ln -sfn "$(cd "$rev" && pwd)" "$dir/src"
  echo "$dir"
  exit 0
elif [ "$rev" = WORKTREE ]; then
  id="worktree-$(date +%s)-$$"
  dir="$root/$id"
  mkdir -p "$dir/src"
  # Tracked and new files as they are on disk, without what git ignores.
  git ls-files -z --cached --others --exclude-standard |
    (while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done) |
    tar -c --null -T - | tar -x -C "$dir/src"
else
  id=$(git rev-parse --verify --quiet "$rev^{commit}") || { echo "not a revision: $rev" >&2; exit 2; }
  dir="$root/$id"
  if [ ! -x "$dir/src/build/reelmatch" ]; then
    rm -rf "$dir" && mkdir -p "$dir/src"
    git archive "$id" | tar -x -C "$dir/src"
  fi
fi
if [ ! -x "$dir/src/build/reelmatch" ]; then
  echo "building $rev ($id) in $dir/src" >&2
  (cd "$dir/src" && cmake --preset release -DBUILD_TESTING=OFF -DREELMATCH_WERROR=OFF >"$dir/build.log" 2>&1 &&
    cmake --build --preset release -j "$jobs" --target reelmatch >>"$dir/build.log" 2>&1) ||
    { echo "build of $rev failed; see $dir/build.log" >&2; exit 2; }
fi
echo "$dir"
