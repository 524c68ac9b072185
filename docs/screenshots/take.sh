#!/usr/bin/env bash
# Takes the screenshots in this folder: every screen of the game in a real
# window under Xvfb, played by the built-in player. Build first (./play or
# cmake --build --preset release). Usage: docs/screenshots/take.sh [WxH]
set -euo pipefail
cd "$(dirname "$0")/../.."
size="${1:-540x960}"
out=docs/screenshots
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
shot() {  # name seconds seed args...
  local name="$1" secs="$2" seed="$3"; shift 3
  REELMATCH_NO_AUDIO=1 REELMATCH_FIXED_STEP=1 xvfb-run -a -s "-screen 0 1080x1920x24" ./build/reelmatch --size "$size" --seed "$seed" \
    --store "$tmp/$name.db" --seconds "$secs" --screenshot "$out/$name.png" "$@" 2>&1 | grep -v '^$' || true
}
# The moments below are where the built-in player, with these seeds, is in
# each screen.
shot title 2 3 &
shot map 3 3 --scene LevelMap &
shot level 40 3 --autoplay &
shot bonus_dice 12 3 --scene casino_level_1 --autoplay &
shot bonus_wheel 27.5 4 --scene casino_level_1 --autoplay &
shot bonus_hunt 21 2 --scene casino_level_1 --autoplay &
shot success 80 3 --scene casino_level_1 --autoplay &
# Three levels that look different: 7 x 7, 9 x 9 and 7 x 9, each its own tint.
shot level_04_small_table 9 3 --scene casino_level_4 --autoplay --size 390x844 &
shot level_07_big_board 9 3 --scene casino_level_7 --autoplay --size 390x844 &
shot level_11_tall_table 9 3 --scene casino_level_11 --autoplay --size 390x844 &
wait
# Palette images keep the folder small.
if command -v convert >/dev/null; then
  for f in "$out"/*.png; do convert "$f" -strip -colors 256 "PNG8:$f"; done
fi
ls -la "$out"/*.png
