#!/usr/bin/env python3
"""Renders Reelmatch's music loops from the note lists in music/*.txt.

usage: music.py OUT_DIR WORK_DIR [title|level|success ...]

Every track is written into a circular buffer exactly one loop long: notes and
release tails that run past the end wrap round to the start, and effects with
memory (reverb, the master filter) are run over three copies of the loop with
the middle copy kept. The result joins end-to-start with no gap or click.

Note-list format (one statement per line, '#' starts a comment, '|' is
ignored and may be used to mark beats):
  tempo BPM            beats N (per bar)        bars N
  swing S              off-beat eighth placed at S of the beat (0.5 = straight)
  seed N               reverb REVERBERANCE HF_DAMPING ROOM PREDELAY_MS
  peak DBFS            quality Q (oggenc)       rate HZ
  chord NAME NOTE...   a named voicing, e.g.  chord Fmaj9 E3 G3 A3 C4
  track NAME VOICE [gain=DB] [send=0..1] [legato=0..1] [vel=0..1] [human=S] [oct=N]
      BARS: TOKEN ...  TOKEN = NOTE[+NOTE...]/BEATS[@VEL], CHORD/BEATS, r/BEATS
      BARS: =K         copy bar K of this track;  =NAME  same bars of track NAME
                       (BARS = 3 or 1-4 or 1,5,9)
  drums NAME [gain=DB] [send=0..1] [human=S]
      SOUND BARS PATTERN     one character per step: X x o g hits
                             (1.0, 0.8, 0.5, 0.28), '.' or '-' rests
"""
import math
import os
import random
import re
import sys

import dsp
from dsp import SR, ns, add_circular, hz, midi_of
import instruments as ins

COMMENT = re.compile(r"(^|\s)#.*")     # '#' after a space; F#3 is a note
DRUM_TAKES = 3
HIT = {"X": 1.0, "x": 0.8, "o": 0.5, "g": 0.28}


class SongError(Exception):
    pass


def parse_bars(listing, bars, where):
    out = []
    for part in listing.split(","):
        part = part.strip()
        try:
            if "-" in part:
                a, b = part.split("-", 1)
                out.extend(range(int(a), int(b) + 1))
            else:
                out.append(int(part))
        except ValueError:
            raise SongError("%s: bad bar list %r" % (where, listing)) from None
    for b in out:
        if not 1 <= b <= bars:
            raise SongError("%s: bar %d outside 1-%d" % (where, b, bars))
    return out


def parse_opts(words, where, allowed):
    opts = {}
    for w in words:
        if "=" not in w:
            raise SongError("%s: expected key=value, got %r" % (where, w))
        k, v = w.split("=", 1)
        if k not in allowed:
            raise SongError("%s: unknown option %r" % (where, k))
        try:
            opts[k] = float(v)
        except ValueError:
            raise SongError("%s: %s needs a number, got %r" % (where, k, v)) from None
    return opts


def load_song(path):
    song = {"tempo": 120.0, "beats": 4, "bars": 4, "swing": 0.5, "seed": 1,
            "reverb": [40.0, 50.0, 70.0, 10.0], "peak": -2.0, "quality": 1.0,
            "rate": SR, "chords": {}, "tracks": []}
    current = None
    name = os.path.basename(path)
    with open(path) as f:
        lines = f.readlines()
    for lineno, raw in enumerate(lines, start=1):
        where = "%s:%d" % (name, lineno)
        line = COMMENT.sub("", raw).replace("|", " ").strip()
        if not line:
            continue
        words = line.split()
        head = words[0]
        if head in ("tempo", "swing", "peak", "quality", "beats", "bars", "seed", "rate", "reverb"):
            try:
                if head == "reverb":
                    song["reverb"] = [float(w) for w in words[1:5]]
                    if len(song["reverb"]) != 4:
                        raise ValueError
                elif head in ("tempo", "swing", "peak", "quality"):
                    song[head] = float(words[1])
                else:
                    song[head] = int(words[1])
            except (ValueError, IndexError):
                raise SongError("%s: bad value for %s" % (where, head)) from None
        elif head == "chord":
            try:
                song["chords"][words[1]] = [midi_of(n) for n in words[2:]]
            except (ValueError, IndexError) as e:
                raise SongError("%s: %s" % (where, e)) from None
        elif head == "track":
            if len(words) < 3 or words[2] not in ins.VOICES:
                raise SongError("%s: track needs a name and one of: %s"
                                % (where, ", ".join(sorted(ins.VOICES))))
            opts = parse_opts(words[3:], where, {"gain", "send", "legato", "vel", "human", "oct"})
            current = {"name": words[1], "voice": words[2], "kind": "notes", "bars": {},
                       "gain": 0.0, "send": 0.0, "legato": 0.9, "vel": 0.8, "human": 0.0,
                       "oct": 0.0}
            current.update(opts)
            song["tracks"].append(current)
        elif head == "drums":
            opts = parse_opts(words[2:], where, {"gain", "send", "human"})
            current = {"name": words[1], "kind": "drums", "lines": [], "gain": 0.0,
                       "send": 0.0, "human": 0.0}
            current.update(opts)
            song["tracks"].append(current)
        elif current is None:
            raise SongError("%s: %r before any track" % (where, head))
        elif current["kind"] == "drums":
            if len(words) < 3:
                raise SongError("%s: expected SOUND BARS PATTERN" % where)
            sound = words[0]
            if sound not in ins.DRUMS:
                raise SongError("%s: unknown drum %r (have %s)"
                                % (where, sound, ", ".join(sorted(ins.DRUMS))))
            pattern = "".join(words[2:])
            bad = set(pattern) - set(HIT) - set(".-")
            if bad:
                raise SongError("%s: bad pattern characters %r" % (where, "".join(sorted(bad))))
            current["lines"].append((sound, parse_bars(words[1], song["bars"], where), pattern, where))
        else:
            if not head.endswith(":"):
                raise SongError("%s: expected 'BARS: tokens', got %r" % (where, line))
            for b in parse_bars(head[:-1], song["bars"], where):
                current["bars"][b] = (words[1:], where)
    return song


def resolve_bar(song, track, bar, depth=0):
    """Returns (tokens, where) for a bar, following '=K' / '=NAME' copies."""
    if depth > 8:
        raise SongError("%s bar %d: copies go round in a circle" % (track["name"], bar))
    entry = track["bars"].get(bar)
    if entry is None:
        return [], None
    tokens, where = entry
    if len(tokens) == 1 and tokens[0].startswith("="):
        ref = tokens[0][1:]
        src_track, src_bar = track, bar
        if ":" in ref:
            tname, b = ref.split(":", 1)
            src_track, src_bar = find_track(song, tname, where), int(b)
        elif ref.isdigit():
            src_bar = int(ref)
        else:
            src_track = find_track(song, ref, where)
        return resolve_bar(song, src_track, src_bar, depth + 1)
    return tokens, where


def find_track(song, name, where):
    for t in song["tracks"]:
        if t["name"] == name:
            return t
    raise SongError("%s: no track named %r" % (where, name))


def parse_token(tok, song, where):
    """'E5/1.5@0.9' -> ([midi], beats, vel or None); rests have no notes."""
    if "/" not in tok:
        raise SongError("%s: token %r needs /BEATS" % (where, tok))
    what, rest = tok.split("/", 1)
    vel = None
    if "@" in rest:
        rest, v = rest.split("@", 1)
        vel = float(v)
    try:
        beats = float(rest)
    except ValueError:
        raise SongError("%s: bad length in %r" % (where, tok)) from None
    if what == "r":
        return [], beats, vel
    if what in song["chords"]:
        return list(song["chords"][what]), beats, vel
    try:
        return [midi_of(n) for n in what.split("+")], beats, vel
    except ValueError as e:
        raise SongError("%s: %s (in %r)" % (where, e, tok)) from None


class Song:
    def __init__(self, data):
        self.d = data
        self.sr = data["rate"]
        self.beat_s = 60.0 / data["tempo"]
        self.length = data["bars"] * data["beats"] * self.beat_s
        self.n = int(round(self.length * self.sr))

    def swing(self, pos):
        """Beat position -> swung beat position (off-beat eighths delayed)."""
        s = self.d["swing"]
        b = math.floor(pos)
        f = pos - b
        f = f / 0.5 * s if f < 0.5 else s + (f - 0.5) / 0.5 * (1.0 - s)
        return b + f

    def time_of(self, bar, beat):
        return ((bar - 1) * self.d["beats"] + self.swing(beat)) * self.beat_s

    def events(self, track):
        """Note events of a melodic track: (start_s, gate_s, midi, vel)."""
        out = []
        beats = self.d["beats"]
        for bar in range(1, self.d["bars"] + 1):
            tokens, where = resolve_bar(self.d, track, bar)
            pos = 0.0
            for tok in tokens:
                notes, length, vel = parse_token(tok, self.d, where)
                start = self.time_of(bar, pos)
                end = self.time_of(bar, pos + length)
                gate = (end - start) * track["legato"]
                for m in notes:
                    out.append((start, gate, m + 12 * int(track["oct"]),
                                vel if vel is not None else track["vel"]))
                pos += length
            if tokens and abs(pos - beats) > 1e-6:
                raise SongError("%s: bar %d of %s adds up to %g beats, not %d"
                                % (where, bar, track["name"], pos, beats))
        return out

    def drum_events(self, track):
        out = []
        beats = self.d["beats"]
        for sound, bars, pattern, where in track["lines"]:
            steps = len(pattern)
            for bar in bars:
                for k, ch in enumerate(pattern):
                    if ch in HIT:
                        out.append((self.time_of(bar, beats * k / steps), sound, HIT[ch]))
        return out


def render_track(args):
    path, index = args
    song = Song(load_song(path))
    track = song.d["tracks"][index]
    rng = random.Random("%s:%d:%s" % (song.d["seed"], index, track["name"]))
    buf = [0.0] * song.n
    cache = {}
    if track["kind"] == "drums":
        for k, (t, sound, vel) in enumerate(song.drum_events(track)):
            key = (sound, k % DRUM_TAKES)           # a few takes of each hit
            if key not in cache:
                cache[key] = ins.DRUMS[sound](random.Random("%s:%s" % (song.d["seed"], key)))
            jitter = rng.gauss(0.0, track["human"]) if track["human"] else 0.0
            g = vel * (1.0 + 0.1 * (rng.random() - 0.5))
            add_circular(buf, cache[key], ns(t + jitter, song.sr), g)
    else:
        voice = ins.VOICES[track["voice"]]
        for start, gate, m, vel in song.events(track):
            key = (m, round(gate, 3), round(vel, 2))
            if key not in cache:
                cache[key] = voice(hz(m), gate, vel, random.Random("%s:%s" % (song.d["seed"], key)))
            jitter = rng.gauss(0.0, track["human"]) if track["human"] else 0.0
            g = 1.0 + 0.12 * (rng.random() - 0.5)
            add_circular(buf, cache[key], ns(start + jitter, song.sr), g)
    return index, buf


def loop_through_sox(x, effects, work, tag, sr):
    """Run sox effects over three copies of a loop and keep the middle copy,
    so the effect's tail from the loop's end lands on its start."""
    p = dsp.peak(x)
    if p == 0.0:
        return list(x)
    g = 0.9 / p
    src = os.path.join(work, tag + ".in.wav")
    dst = os.path.join(work, tag + ".out.wav")
    dsp.write_wav(src, [v * g for v in x] * 3, sr)
    dsp.run(["sox", "-V1", src, "-b", "16", dst] + effects + ["remix", "1"])
    y, _ = dsp.read_wav(dst)
    n = len(x)
    mid = y[n:2 * n]
    if len(mid) != n:
        raise RuntimeError("sox changed the loop length (%d != %d)" % (len(y), 3 * n))
    return [v / g for v in mid]


def rotate_to_zero_crossing(x, sr):
    """Start the loop a hair before the downbeat at the quietest zero crossing."""
    n = len(x)
    best, best_k = None, 0
    for k in range(n - ns(0.012, sr), n + ns(0.001, sr)):
        a, b = x[(k - 1) % n], x[k % n]
        if (a <= 0.0 <= b) or (a >= 0.0 >= b):
            score = abs(a) + abs(b)
            if best is None or score < best:
                best, best_k = score, k % n
    return x[best_k:] + x[:best_k]


def render_song(key, out_dir, work_dir, jobs):
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "music", key + ".txt")
    data = load_song(path)
    song = Song(data)
    for i, t in enumerate(data["tracks"]):     # validate everything before rendering
        if t["kind"] == "notes":
            song.events(t)
    args = [(path, i) for i in range(len(data["tracks"]))]
    if jobs > 1:
        from concurrent.futures import ProcessPoolExecutor
        with ProcessPoolExecutor(max_workers=jobs) as pool:
            stems = dict(pool.map(render_track, args))
    else:
        stems = dict(map(render_track, args))
    dry = [0.0] * song.n
    bus = [0.0] * song.n
    report = []
    for i, t in enumerate(data["tracks"]):
        g = 10.0 ** (t["gain"] / 20.0)
        stem = stems[i]
        report.append("%s %.1f dB rms" % (t["name"], 20 * math.log10(max(1e-9, dsp.rms(stem) * g))))
        dry = [a + g * b for a, b in zip(dry, stem)]
        if t["send"]:
            gs = g * t["send"]
            bus = [a + gs * b for a, b in zip(bus, stem)]
    rv = data["reverb"]
    wet = loop_through_sox(bus, ["reverb", "-w", "%g" % rv[0], "%g" % rv[1], "%g" % rv[2],
                                 "100", "%g" % rv[3], "0"], work_dir, key + ".rev", song.sr)
    mix = [a + b for a, b in zip(dry, wet)]
    mix = loop_through_sox(mix, ["highpass", "32", "equalizer", "3500", "1.2q", "1"],
                           work_dir, key + ".master", song.sr)
    mix = dsp.scale(mix, 10.0 ** (data["peak"] / 20.0) / dsp.peak(mix))
    mix = rotate_to_zero_crossing(mix, song.sr)
    wav = os.path.join(work_dir, "music_%s.wav" % key)
    dsp.write_wav(wav, mix, song.sr)
    dsp.encode_ogg(wav, os.path.join(out_dir, "music_%s.ogg" % key), data["quality"])
    return "music_%s  %.2f s  [%s]" % (key, song.length, ", ".join(report))


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: music.py OUT_DIR WORK_DIR [title|level|success ...]\n")
        return 2
    out_dir, work_dir = argv[1], argv[2]
    keys = argv[3:] or ["title", "level", "success"]
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(work_dir, exist_ok=True)
    jobs = int(os.environ.get("AUDIO_JOBS", "8"))
    for k in keys:
        try:
            print("  music " + render_song(k, out_dir, work_dir, jobs))
        except (SongError, OSError) as e:
            sys.stderr.write("music.py: %s\n" % e)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
