#!/usr/bin/env bash
# Writes docs/levels.md: what each level is about and its values (from the
# level files), and the balancing simulator's table for the built-in player
# and for the random-strip player. Build first (cmake --build --preset release).
# Usage: tools/balance/levels_doc.sh [RUNS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-500}"
jobs="${2:-6}"
out=docs/levels.md
best="$(build/reelmatch --balance --runs "$runs" --jobs "$jobs" --player best)"
random="$(build/reelmatch --balance --runs "$runs" --jobs "$jobs" --player random)"
{
  echo "# The twelve levels"
  echo
  echo "Each level is one file under \`levels/\` (read when the game starts; a key a file leaves out"
  echo "takes level 1's value). This page is written by \`tools/balance/levels_doc.sh $runs\`, which runs"
  echo "the balancing simulator for both players."
  echo
  python3 - <<'PY'
import glob, tomllib
base = tomllib.load(open("levels/level_01.toml", "rb"))
print("| level | name | what it is about | board | spins | target / silver / gold | new tiles |")
print("|---|---|---|---|---|---|---|")
for path in sorted(glob.glob("levels/level_*.toml")):
    n = int(path[-7:-5])
    about = open(path).readline().lstrip("# ").strip()
    about = about.split(". ", 1)[1] if ". " in about else about
    d = dict(base); d.update(tomllib.load(open(path, "rb")))
    spins = d["startingcredits"] // d["startingbet"]
    tiles = []
    for table in ("symbols", "marks"):
        w = dict(base[table]); w.update(d.get(table, {}))
        if len(set(w.values())) > 1:
            tiles.append(", ".join(f"{k} {v}" for k, v in w.items()))
    if d.get("chests") != base["chests"]:
        tiles.append("chests " + " ".join(str(c) for c in d["chests"]))
    print(f"| {n} | {d['name']} | {about} | {d['sizex']} x {d['sizey']} | {spins} "
          f"({d['startingcredits']} at {d['startingbet']}) | {d['targetscore']:g} / {d['secondscore']:g} / "
          f"{d['thirdscore']:g} | {'; '.join(tiles) or 'even'} |")
PY
  echo
  echo "## The built-in player"
  echo
  echo '```'
  echo "\$ build/reelmatch --balance --runs $runs --jobs $jobs --player best"
  echo "$best"
  echo '```'
  echo
  echo "## A player that taps a random strip"
  echo
  echo '```'
  echo "\$ build/reelmatch --balance --runs $runs --jobs $jobs --player random"
  echo "$random"
  echo '```'
  echo
  echo "Columns: win% with its 95 % (Wilson) interval; bronze, silver and gold as shares of all runs;"
  echo "paid spins and game seconds (level start to its end) as mean and 90th percentile; bonus games"
  echo "(wheel, treasure hunt, dice board) per level; final score mean and median. Seeds 1..RUNS."
  echo
  echo "How the medal scores are set: a level's score does not depend on its medal scores (the level"
  echo "plays all its spins either way), so \`REELMATCH_BALANCE_RUNS=FILE\` gives every run's score and"
  echo "each target is the score that the wanted share of the built-in player's runs reach: about 99 %"
  echo "at level 1, then falling level by level to about 40 % at level 12, for seeds 1..200 and 1..500"
  echo "alike. Silver is reached by about half the winners, gold by a fifth of them (8 % of the runs on"
  echo "levels 10 to 12). Levels 1 and 2 keep their scores (1000 and 2000 are on their panels)."
} > "$out"
echo "wrote $out"
