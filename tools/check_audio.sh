#!/usr/bin/env bash
# Checks the game's rendered sounds (assets/sounds/*.ogg):
#   - every expected clip exists and decodes, mono, 22.05 or 44.1 kHz
#   - peak below 0.99 (no clipping), first and last sample magnitude <= 0.05
#   - music loops join without a jump or a gap (end and start match)
#   - total size of all .ogg files under 1.2 MB
# usage: tools/check_audio.sh [SOUNDS_DIR]     (needs sox and python3)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$here/assets/sounds}"

for tool in sox python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "check_audio: '$tool' is not installed (apt-get install sox libsox-fmt-all python3)" >&2
        exit 2
    fi
done
if [ ! -d "$dir" ]; then
    echo "check_audio: no such folder: $dir" >&2
    exit 2
fi

exec python3 - "$dir" <<'PY'
import math
import os
import subprocess
import sys

d = sys.argv[1]
EXPECTED = (
    ["match_burst_%d" % i for i in range(1, 6)]
    + ["drop_small", "drop_large", "drop_compress", "spin_1", "spin_2", "spin_3",
       "reel_stop", "coin_small", "coin_mid", "coin_large", "target_achieved",
       "medal_stamp", "button_click", "select", "swoosh", "dice_roll", "marker_step",
       "map_coin"]
    + ["voice_" + v for v in ("fantastic", "amazing", "excellent", "marvelous",
                              "multiplier_spin", "score_bonus", "free_spin_bonus",
                              "spin_again", "choose_again", "roll_again")]
    + ["music_title", "music_level", "music_success"]
)
LENGTHS = {  # (min, max) seconds
    "music_title": (16.0, 24.0), "music_level": (16.0, 24.0), "music_success": (6.0, 10.0),
}
for v in EXPECTED:
    if v.startswith("voice_"):
        LENGTHS[v] = (0.8, 1.5)
MAX_TOTAL = 1_200_000
PEAK_LIMIT = 0.99
EDGE_LIMIT = 0.05


def decode(path):
    """Decode to 32-bit float samples with sox; returns (samples, rate, channels)."""
    info = subprocess.run(["sox", "--i", path], capture_output=True, text=True)
    if info.returncode != 0:
        raise ValueError(info.stderr.strip() or "sox cannot read it")
    rate = chans = None
    for line in info.stdout.splitlines():
        if line.startswith("Sample Rate"):
            rate = int(float(line.split(":", 1)[1]))
        elif line.startswith("Channels"):
            chans = int(line.split(":", 1)[1])
    raw = subprocess.run(["sox", "-V1", path, "-t", "f32", "-c", "1", "-"],
                         capture_output=True)
    if raw.returncode != 0:
        raise ValueError(raw.stderr.decode(errors="replace").strip() or "decode failed")
    import array
    a = array.array("f")
    a.frombytes(raw.stdout[: len(raw.stdout) // 4 * 4])
    if sys.byteorder != "little":
        a.byteswap()
    return a, rate, chans


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


failures = []
total = 0
print("%-24s %7s %6s %3s %6s %6s %6s  %s" % ("clip", "length", "rate", "ch", "peak", "first", "last", "notes"))
present = sorted(f[:-4] for f in os.listdir(d) if f.endswith(".ogg"))
for name in sorted(set(present) | set(EXPECTED)):
    path = os.path.join(d, name + ".ogg")
    if not os.path.exists(path):
        failures.append("%s: missing" % name)
        print("%-24s MISSING" % name)
        continue
    total += os.path.getsize(path)
    try:
        x, rate, chans = decode(path)
    except ValueError as e:
        failures.append("%s: cannot decode (%s)" % (name, e))
        print("%-24s UNREADABLE" % name)
        continue
    notes = []
    if not x:
        failures.append("%s: no samples" % name)
        print("%-24s EMPTY" % name)
        continue
    length = len(x) / rate
    pk = max(abs(v) for v in x)
    first, last = abs(x[0]), abs(x[-1])
    if name not in EXPECTED:
        notes.append("not a known clip")
    if chans != 1:
        failures.append("%s: %s channels, want mono" % (name, chans))
    if rate not in (22050, 44100):
        failures.append("%s: sample rate %s" % (name, rate))
    if pk >= PEAK_LIMIT:
        failures.append("%s: peak %.3f (clipping)" % (name, pk))
    elif pk >= 0.9:
        notes.append("hot")
    if first > EDGE_LIMIT or last > EDGE_LIMIT:
        failures.append("%s: edge sample %.3f / %.3f (click)" % (name, first, last))
    lo, hi = LENGTHS.get(name, (0.05, 3.0))
    if not (lo - 0.02 <= length <= hi + 0.02):
        failures.append("%s: length %.2f s outside %.1f-%.1f s" % (name, length, lo, hi))
    if name.startswith("music_"):
        # the join must look like any other step in the music
        steps = sorted(abs(x[i + 1] - x[i]) for i in range(0, len(x) - 1, 7))
        typical = steps[int(len(steps) * 0.999)]
        jump = abs(x[0] - x[-1])
        w = int(0.05 * rate)
        head, tail = rms(x[:w]), rms(x[-w:])
        body = rms(x[::5])
        notes.append("join %.4f, edges rms %.3f/%.3f of %.3f" % (jump, head, tail, body))
        if jump > max(typical, 0.02):
            failures.append("%s: loop join jumps by %.3f" % (name, jump))
        if min(head, tail) < 0.1 * body:
            failures.append("%s: silence at the loop point (gap)" % name)
    print("%-24s %6.2fs %6d %3d %6.3f %6.3f %6.3f  %s" %
          (name, length, rate, chans, pk, first, last, "; ".join(notes)))

print("total size of %d .ogg files: %d bytes (%.1f KB, limit %d)" %
      (len(present), total, total / 1024.0, MAX_TOTAL))
if total >= MAX_TOTAL:
    failures.append("total size %d bytes >= %d" % (total, MAX_TOTAL))
if failures:
    print("FAILED:")
    for f in failures:
        print("  " + f)
    sys.exit(1)
print("all audio checks passed")
PY
