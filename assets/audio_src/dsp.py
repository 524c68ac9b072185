"""Small sound-synthesis toolkit for Reelmatch's audio (python3 stdlib only).

Signals are plain lists of floats at SR samples per second. Everything is
deterministic: callers pass a seeded random.Random where noise is needed.
Final clips are written as 16-bit WAV and handed to sox / oggenc.
"""
import math
import os
import random
import struct
import subprocess
import wave
import zlib

SR = 44100
TAU = 2.0 * math.pi


def ns(t, sr=SR):
    """Seconds -> whole samples."""
    return max(0, int(round(t * sr)))


def silence(t, sr=SR):
    return [0.0] * ns(t, sr)


def add(dst, src, at=0, gain=1.0):
    """Mix src into dst starting at sample index `at`; grows dst as needed."""
    if at < 0:
        src = src[-at:]
        at = 0
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    if gain == 1.0:
        dst[at:end] = [a + b for a, b in zip(dst[at:end], src)]
    else:
        dst[at:end] = [a + gain * b for a, b in zip(dst[at:end], src)]
    return dst


def add_t(dst, src, t, gain=1.0, sr=SR):
    return add(dst, src, ns(t, sr), gain)


def add_circular(dst, src, at, gain=1.0):
    """Mix src into the loop buffer dst, wrapping around its end."""
    n = len(dst)
    at %= n
    pos = 0
    while pos < len(src):
        chunk = min(len(src) - pos, n - at)
        seg = src[pos:pos + chunk]
        dst[at:at + chunk] = [a + gain * b for a, b in zip(dst[at:at + chunk], seg)]
        pos += chunk
        at = 0
    return dst


def scale(x, g):
    return [g * v for v in x]


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def rms(x):
    if not x:
        return 0.0
    return math.sqrt(sum(v * v for v in x) / len(x))


def normalize(x, target=0.95):
    p = peak(x)
    return scale(x, target / p) if p > 0 else x


def fit(x, t, sr=SR):
    """Pad with silence or cut to exactly t seconds."""
    n = ns(t, sr)
    return (x + [0.0] * (n - len(x)))[:n]


# ---------------------------------------------------------------- envelopes

def fade(x, fin=0.002, fout=0.010, sr=SR):
    """Raised-cosine fade in/out so a clip starts and ends on silence."""
    y = list(x)
    n = len(y)
    a = min(ns(fin, sr), n)
    for i in range(a):
        y[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    b = min(ns(fout, sr), n)
    for i in range(b):
        y[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    if n:
        y[0] = 0.0
        y[-1] = 0.0
    return y


def env_exp(n, tau, attack=0.0, sr=SR):
    """Linear attack then exponential decay with time constant tau (s)."""
    d = 1.0 / (tau * sr)
    a = ns(attack, sr)
    e = [math.exp(-i * d) for i in range(n)]
    for i in range(min(a, n)):
        e[i] *= i / a
    return e


def env_adsr(n, a, d, s, r, gate, sr=SR):
    """ADSR envelope; gate is the key-down time in seconds, n total samples."""
    A, D, G, R = ns(a, sr), ns(d, sr), ns(gate, sr), max(1, ns(r, sr))
    out = [0.0] * n
    level = 0.0
    held = 0.0
    for i in range(n):
        if i < G:
            if i < A:
                level = i / max(1, A)
            elif i < A + D:
                k = (i - A) / max(1, D)
                level = 1.0 + (s - 1.0) * (1.0 - math.exp(-4.0 * k)) / (1.0 - math.exp(-4.0))
            else:
                level = s
            out[i] = level
            held = level
        else:
            out[i] = held * math.exp(-5.0 * (i - G) / R)
    return out


def release(x, gate, tau, sr=SR):
    """Damp a ringing note after its key-up time `gate` (s)."""
    g = ns(gate, sr)
    d = 1.0 / (tau * sr)
    y = list(x)
    for i in range(g, len(y)):
        y[i] *= math.exp(-(i - g) * d)
    return y


# -------------------------------------------------------------- oscillators

def decaying_partials(dur, f0, parts, attack=0.002, sr=SR, phase=0.0):
    """Sum of sine partials; parts = [(ratio, amp, tau_s), ...]."""
    n = ns(dur, sr)
    out = [0.0] * n
    nyq = 0.45 * sr
    for ratio, amp, tau in parts:
        f = f0 * ratio
        if f >= nyq or amp == 0.0:
            continue
        w = TAU * f / sr
        d = 1.0 / (tau * sr)
        # stop computing once the partial is 80 dB down
        m = min(n, int(tau * sr * 9.2) + 1)
        seg = [amp * math.exp(-i * d) * math.sin(w * i + phase) for i in range(m)]
        out[:m] = [a + b for a, b in zip(out[:m], seg)]
    a = ns(attack, sr)
    for i in range(min(a, n)):
        out[i] *= i / a
    return out


def glide_sine(dur, f_start, f_end, glide_tau, amp_tau, attack=0.001, sr=SR):
    """Sine whose pitch falls (or rises) exponentially from f_start to f_end.

    Phase is the closed-form integral of the frequency curve, so the glide is
    smooth at any rate. Used for thumps, pops and blips."""
    n = ns(dur, sr)
    df = f_start - f_end
    d = 1.0 / (amp_tau * sr)
    out = []
    for i in range(n):
        t = i / sr
        ph = TAU * (f_end * t + df * glide_tau * (1.0 - math.exp(-t / glide_tau)))
        out.append(math.sin(ph) * math.exp(-i * d))
    a = ns(attack, sr)
    for i in range(min(a, n)):
        out[i] *= i / a
    return out


def phase_track(n, f, vib_rate=0.0, vib_depth=0.0, vib_delay=0.0, scoop=0.0,
                scoop_tau=0.03, sr=SR):
    """Phase (cycles) per sample for a tone with delayed vibrato and an
    optional attack scoop (start `scoop` fraction flat, rising quickly)."""
    ph = 0.0
    out = [0.0] * n
    vd = ns(vib_delay, sr)
    for i in range(n):
        t = i / sr
        k = 1.0
        if vib_depth and i > vd:
            ramp = min(1.0, (i - vd) / (0.25 * sr))
            k += vib_depth * ramp * math.sin(TAU * vib_rate * (t - vib_delay))
        if scoop:
            k -= scoop * math.exp(-t / scoop_tau)
        out[i] = ph
        ph += f * k / sr
    return out


def harmonic_table(amps, size=2048):
    """One period of a waveform with harmonic amplitudes amps[0]=fundamental."""
    tab = [0.0] * size
    for h, a in enumerate(amps, start=1):
        if a == 0.0:
            continue
        w = TAU * h / size
        for i in range(size):
            tab[i] += a * math.sin(w * i)
    tab.append(tab[0])
    return tab


def table_osc(table, phases):
    """Read a wavetable along a phase track (in cycles), linear interpolation."""
    size = len(table) - 1
    out = []
    for p in phases:
        x = (p - math.floor(p)) * size
        i = int(x)
        f = x - i
        out.append(table[i] + f * (table[i + 1] - table[i]))
    return out


def fm_tone(dur, fc, ratio, index, index_tau, amp_tau, attack=0.002, sr=SR):
    """Two-operator FM: sin(wc t + I(t) sin(wm t)), I decays with index_tau."""
    n = ns(dur, sr)
    wc = TAU * fc / sr
    wm = wc * ratio
    di = 1.0 / (index_tau * sr)
    da = 1.0 / (amp_tau * sr)
    out = [math.sin(wc * i + index * math.exp(-i * di) * math.sin(wm * i)) * math.exp(-i * da)
           for i in range(n)]
    a = ns(attack, sr)
    for i in range(min(a, n)):
        out[i] *= i / a
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def noise_burst(dur, tau, rng, attack=0.0005, sr=SR):
    n = ns(dur, sr)
    return mul(noise(n, rng), env_exp(n, tau, attack, sr))


# ------------------------------------------------------------------ filters

def biquad(x, kind, f, q=0.7071, gain_db=0.0, sr=SR):
    """RBJ cookbook biquad: kind in lp, hp, bp, peak, lowshelf, highshelf."""
    f = min(f, 0.45 * sr)
    w0 = TAU * f / sr
    cw, sw = math.cos(w0), math.sin(w0)
    alpha = sw / (2.0 * q)
    A = 10.0 ** (gain_db / 40.0)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "bp":
        b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "peak":
        b0, b1, b2 = 1 + alpha * A, -2 * cw, 1 - alpha * A
        a0, a1, a2 = 1 + alpha / A, -2 * cw, 1 - alpha / A
    elif kind in ("lowshelf", "highshelf"):
        sa = 2 * math.sqrt(A) * alpha
        if kind == "lowshelf":
            b0 = A * ((A + 1) - (A - 1) * cw + sa)
            b1 = 2 * A * ((A - 1) - (A + 1) * cw)
            b2 = A * ((A + 1) - (A - 1) * cw - sa)
            a0 = (A + 1) + (A - 1) * cw + sa
            a1 = -2 * ((A - 1) + (A + 1) * cw)
            a2 = (A + 1) + (A - 1) * cw - sa
        else:
            b0 = A * ((A + 1) + (A - 1) * cw + sa)
            b1 = -2 * A * ((A - 1) + (A + 1) * cw)
            b2 = A * ((A + 1) + (A - 1) * cw - sa)
            a0 = (A + 1) - (A - 1) * cw + sa
            a1 = 2 * ((A - 1) - (A + 1) * cw)
            a2 = (A + 1) - (A - 1) * cw - sa
    else:
        raise ValueError("unknown filter kind: %s" % kind)
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for v in x:
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out.append(y)
    return out


def onepole_lp(x, fc, sr=SR):
    k = 1.0 - math.exp(-TAU * fc / sr)
    y = 0.0
    out = []
    for v in x:
        y += k * (v - y)
        out.append(y)
    return out


def onepole_hp(x, fc, sr=SR):
    lp = onepole_lp(x, fc, sr)
    return [a - b for a, b in zip(x, lp)]


def svf_sweep(x, fc_of_t, q=1.0, mode="bp", sr=SR):
    """Chamberlin state-variable filter with a cutoff that follows fc_of_t(t).

    Cutoff is updated every 16 samples; keep fc below ~sr/6 for stability."""
    low = band = 0.0
    damp = 1.0 / q
    out = []
    f = 0.0
    for i, v in enumerate(x):
        if i % 16 == 0:
            fc = min(fc_of_t(i / sr), sr / 6.5)
            f = 2.0 * math.sin(math.pi * fc / sr)
        low += f * band
        high = v - low - damp * band
        band += f * high
        out.append(band if mode == "bp" else (low if mode == "lp" else high))
    return out


# ---------------------------------------------------------------- note maths

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_of(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb2' -> 46."""
    name = name.strip()
    letter = name[0].upper()
    if letter not in NOTE_INDEX:
        raise ValueError("bad note name: %r" % name)
    i = 1
    acc = 0
    while i < len(name) and name[i] in "#b":
        acc += 1 if name[i] == "#" else -1
        i += 1
    try:
        octave = int(name[i:])
    except ValueError:
        raise ValueError("bad note name: %r" % name) from None
    return 12 * (octave + 1) + NOTE_INDEX[letter] + acc


def hz(m):
    if isinstance(m, str):
        m = midi_of(m)
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ---------------------------------------------------------------- file I/O

def write_wav(path, x, sr=SR):
    """16-bit mono WAV. The signal is scaled so its peak is 0.95 if louder;
    level is set later by sox, so this only protects against wrap-around."""
    p = peak(x)
    g = 0.95 / p if p > 0.95 else 1.0
    frames = bytearray()
    for v in x:
        s = int(round(v * g * 32767.0))
        frames += struct.pack("<h", max(-32767, min(32767, s)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(bytes(frames))


def read_wav(path):
    """Mono or first-channel 16-bit WAV -> (floats, rate)."""
    with wave.open(path, "rb") as w:
        ch, width, sr, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        data = w.readframes(n)
    if width != 2:
        raise ValueError("%s: expected 16-bit WAV" % path)
    vals = struct.unpack("<%dh" % (len(data) // 2), data)
    return [v / 32768.0 for v in vals[::ch]], sr


def run(cmd):
    if cmd and cmd[0] == "sox":
        cmd = ["sox", "-R"] + cmd[1:]      # repeatable: fixed dither seed
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise RuntimeError("command failed: %s\n%s" % (" ".join(cmd), r.stderr.strip()))
    return r


def encode_ogg(wav, ogg, quality):
    """Ogg Vorbis with a stream serial derived from the name, so re-rendering
    unchanged sources gives byte-identical files."""
    tmp = ogg + ".part"
    serial = zlib.crc32(os.path.basename(ogg).encode()) & 0x7FFFFFFF
    run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", tmp, wav])
    os.replace(tmp, ogg)
