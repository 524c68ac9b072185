#!/usr/bin/env python3
"""Announcer voice clips: espeak-ng speaks each line of voices.txt, then sox
trims the silence, shapes the tone (warmth, presence, less fizz), evens the
level with a compressor and adds a short hall so it sits like a game-show
announcer.

usage: voices.py OUT_DIR WORK_DIR [clip ...]
"""
import os
import sys

import dsp

RATE = 22050
TAIL = 0.3           # room tail after the last word (s)
MIN_LEN, MAX_LEN = 0.8, 1.5
EFFECTS = [
    "highpass", "90",
    "equalizer", "160", "1q", "2",          # chest
    "equalizer", "2800", "1.5q", "3",       # presence
    "equalizer", "7000", "0.8q", "-6",      # tame the synthetic fizz and hiss
    "lowpass", "9000",
    "compand", "0.004,0.12", "6:-60,-60,-36,-27,-20,-15,0,-9", "0", "-60", "0.004",
]
ROOM = ["reverb", "30", "50", "45", "100", "12", "-7"]
PEAK_DB = -1.5


def load(path):
    voice = "en-us+m3"
    lines = []
    with open(path) as f:
        for lineno, raw in enumerate(f, start=1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("voice "):
                voice = line.split(None, 1)[1].strip()
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 4:
                raise ValueError("voices.txt:%d: expected 'name | speed | pitch | text'" % lineno)
            try:
                lines.append((parts[0], int(parts[1]), int(parts[2]), parts[3]))
            except ValueError:
                raise ValueError("voices.txt:%d: speed and pitch must be whole numbers" % lineno) from None
    return voice, lines


def speak(voice, speed, pitch, text, wav):
    ssml = '<speak><prosody range="x-high">%s</prosody></speak>' % (
        text.replace("&", "&amp;").replace("<", "&lt;"))
    dsp.run(["espeak-ng", "-m", "-v", voice, "-s", str(speed), "-p", str(pitch),
             "-w", wav, ssml])


def render(voice, name, speed, pitch, text, out_dir, work_dir):
    raw = os.path.join(work_dir, name + ".raw.wav")
    trimmed = os.path.join(work_dir, name + ".trim.wav")
    wet = os.path.join(work_dir, name + ".wet.wav")
    final = os.path.join(work_dir, name + ".wav")
    for _ in range(12):
        speak(voice, speed, pitch, text, raw)
        dsp.run(["sox", "-V1", raw, "-r", str(RATE), "-b", "16", trimmed,
                 "silence", "1", "0.005", "0.3%", "reverse", "silence", "1", "0.005", "0.3%", "reverse"])
        y, _ = dsp.read_wav(trimmed)
        spoken = len(y) / RATE
        if spoken + TAIL > MAX_LEN - 0.05:
            speed += 10
        elif spoken + TAIL < MIN_LEN + 0.05:
            speed -= 10
        else:
            break
    else:
        raise RuntimeError("%s: cannot fit %r into %.1f-%.1f s" % (name, text, MIN_LEN, MAX_LEN))
    dsp.run(["sox", "-V1", trimmed, "-b", "16", wet] + EFFECTS +
            ["pad", "0.005", "%g" % TAIL] + ROOM + ["gain", "-n", "%g" % PEAK_DB])
    y, _ = dsp.read_wav(wet)
    y = dsp.fade(y, 0.004, 0.12, RATE)
    dsp.write_wav(final, y, RATE)
    dsp.encode_ogg(final, os.path.join(out_dir, name + ".ogg"), 3)
    return "%s  %.2f s  (%d wpm)" % (name, len(y) / RATE, speed)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: voices.py OUT_DIR WORK_DIR [clip ...]\n")
        return 2
    out_dir, work_dir = argv[1], argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    try:
        voice, lines = load(os.path.join(here, "voices.txt"))
    except (OSError, ValueError) as e:
        sys.stderr.write("voices.py: %s\n" % e)
        return 1
    wanted = argv[3:]
    known = {l[0] for l in lines}
    unknown = [w for w in wanted if w not in known]
    if unknown:
        sys.stderr.write("voices.py: unknown clip(s): %s\n" % ", ".join(unknown))
        return 2
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(work_dir, exist_ok=True)
    for name, speed, pitch, text in lines:
        if wanted and name not in wanted:
            continue
        print("  voice " + render(voice, name, speed, pitch, text, out_dir, work_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
