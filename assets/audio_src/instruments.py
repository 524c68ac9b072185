"""Instrument voices shared by the music and the fanfare-style effects.

Each melodic voice is `voice(freq_hz, gate_s, vel, rng) -> samples`; the
returned clip includes the release tail, so it is longer than the gate.
Levels: a single note at vel 1 peaks near 1.0; the mix sets the balance.
"""
import math

from dsp import (SR, TAU, ns, add, mul, scale, env_exp, env_adsr, release,
                 decaying_partials, noise_burst, biquad, onepole_lp,
                 glide_sine, phase_track, harmonic_table, table_osc)


def _sum_harmonics(phases, coeffs, bright=None):
    """Additive voice: sum_h coeffs[h-1] * B^(h-1) * sin(2pi h phase).

    sin(h x) is built with the Chebyshev recurrence, so each harmonic costs a
    multiply-add instead of a sine call. `bright` (per sample, 0..1) tilts the
    spectrum like a filter envelope; None means a fixed spectrum."""
    out = []
    H = len(coeffs)
    for i, p in enumerate(phases):
        x = TAU * (p - math.floor(p))
        s1 = math.sin(x)
        c2 = 2.0 * math.cos(x)
        s_prev, s_cur = 0.0, s1
        b = 1.0
        bk = bright[i] if bright is not None else 1.0
        acc = 0.0
        for h in range(H):
            acc += coeffs[h] * b * s_cur
            s_prev, s_cur = s_cur, c2 * s_cur - s_prev
            b *= bk
        out.append(acc)
    return out


def _limit_harmonics(f, coeffs, top=0.42 * SR):
    n = max(1, int(top // f))
    return coeffs[:n]


# ------------------------------------------------------------ melodic voices

def vibes(f, gate, vel, rng):
    """Vibraphone: tuned bar partials 1, 4, 10 with motor tremolo."""
    dur = gate + 0.9
    n = ns(dur)
    parts = decaying_partials(dur, f, [(4.0, 0.20, 0.35), (10.0, 0.04, 0.05)], attack=0.001)
    w = TAU * f / SR
    d = 1.0 / (1.6 * SR)
    rate = 5.3 / SR
    fund = [math.sin(w * i) * math.exp(-i * d) * (1.0 - 0.22 * (0.5 - 0.5 * math.cos(TAU * rate * i)))
            for i in range(n)]
    for i in range(min(n, 44)):
        fund[i] *= i / 44.0
    y = [a + b for a, b in zip(fund, parts)]
    mallet = onepole_lp(noise_burst(0.01, 0.002, rng), 3000)
    add(y, mallet, 0, 0.10)
    y = release(y, gate, 0.12)
    return scale(y, 0.8 * vel)


def epiano(f, gate, vel, rng):
    """FM electric piano (tine + tone bar), decaying brightness."""
    dur = gate + 0.5
    n = ns(dur)
    wc = TAU * f / SR
    i0 = 0.7 + 1.3 * vel
    di = 1.0 / (0.22 * SR)
    amp_tau = 1.4 if f < 250 else 0.9
    da = 1.0 / (amp_tau * SR)
    y = [math.sin(wc * i + (i0 * math.exp(-i * di) + 0.25) * math.sin(wc * i)) * math.exp(-i * da)
         for i in range(n)]
    tine_f = f * 7.0
    if tine_f < 0.4 * SR:
        add(y, decaying_partials(0.08, tine_f, [(1.0, 0.06 * vel, 0.015)]), 0)
    for i in range(min(n, 88)):
        y[i] *= i / 88.0
    y = release(y, gate, 0.07)
    return scale(y, 0.7 + 0.3 * vel)


def upright_bass(f, gate, vel, rng):
    """Plucked upright bass: warm harmonics, upper ones fading first."""
    dur = gate + 0.25
    amps = [1.0, 0.55, 0.30, 0.17, 0.10, 0.06, 0.035, 0.02]
    parts = [(h, a, 1.1 / h ** 0.7) for h, a in enumerate(amps, start=1)]
    y = decaying_partials(dur, f, parts, attack=0.004)
    thump = onepole_lp(noise_burst(0.03, 0.008, rng), 500)
    add(y, thump, 0, 0.35)
    y = release(y, gate, 0.045)
    return scale(y, 0.55 * (0.6 + 0.4 * vel))


def synth_bass(f, gate, vel, rng):
    """Punchy synth bass: saw with a fast-closing filter plus a sine sub."""
    dur = gate + 0.12
    n = ns(dur)
    ph = phase_track(n, f)
    coeffs = _limit_harmonics(f, [1.0 / h for h in range(1, 17)])
    # the filter never closes fully: upper harmonics keep the line audible
    # on small speakers that cannot play the fundamental
    bright = [0.62 + 0.3 * math.exp(-i / (0.07 * SR)) for i in range(n)]
    saw = _sum_harmonics(ph, coeffs, bright)
    sub = [math.sin(TAU * p) for p in ph]
    y = [0.6 * a + 0.45 * b for a, b in zip(saw, sub)]
    env = env_adsr(n, 0.003, 0.15, 0.75, 0.04, gate)
    y = mul(y, env)
    return scale(y, 0.8 * (0.6 + 0.4 * vel))


def lead(f, gate, vel, rng):
    """Bright pulse lead, two detuned oscillators, delayed vibrato."""
    dur = gate + 0.15
    n = ns(dur)
    width = 0.3
    coeffs = []
    for h in range(1, 40):
        a = math.sin(math.pi * h * width) / h
        a /= 1.0 + (h * f / 3200.0) ** 2
        coeffs.append(a)
    table = harmonic_table(_limit_harmonics(f, coeffs))
    y = [0.0] * n
    # a quieter, slightly sharp second oscillator thickens the tone without
    # the deep beating two equal ones would give
    for cents, amp, offset in ((0.0, 1.0, 0.0), (7.0, 0.35, 0.37)):
        ff = f * 2.0 ** (cents / 1200.0)
        ph = phase_track(n, ff, vib_rate=5.4, vib_depth=0.004, vib_delay=0.18,
                         scoop=0.01, scoop_tau=0.02)
        osc = table_osc(table, [p + offset for p in ph])
        y = [a + amp * b for a, b in zip(y, osc)]
    env = env_adsr(n, 0.006, 0.12, 0.7, 0.07, gate)
    y = mul(y, env)
    return scale(y, 0.7 * (0.6 + 0.4 * vel))


def brass(f, gate, vel, rng):
    """Synth brass: additive with a brightness swell, scoop and vibrato."""
    dur = gate + 0.2
    n = ns(dur)
    ph = phase_track(n, f, vib_rate=5.2, vib_depth=0.0035, vib_delay=0.22,
                     scoop=0.012, scoop_tau=0.025)
    coeffs = _limit_harmonics(f, [1.0 / h ** 0.75 for h in range(1, 15)])
    top = 0.45 + 0.25 * vel
    bright = []
    for i in range(n):
        t = i / SR
        b = top * (1.0 - math.exp(-t / 0.03)) * (0.85 + 0.15 * math.exp(-t / 0.15))
        bright.append(b)
    y = _sum_harmonics(ph, coeffs, bright)
    env = env_adsr(n, 0.018, 0.12, 0.8, 0.09, gate)
    y = mul(y, env)
    return scale(y, 0.45 * (0.6 + 0.4 * vel))


def glock(f, gate, vel, rng):
    """Glockenspiel / celesta bell."""
    dur = max(gate, 0.1) + 0.9
    y = decaying_partials(dur, f, [(1.0, 1.0, 0.7), (2.76, 0.35, 0.2),
                                   (5.40, 0.15, 0.07), (8.93, 0.06, 0.03)], attack=0.001)
    y = release(y, gate + 0.35, 0.25)
    return scale(y, 0.6 * vel)


def pad(f, gate, vel, rng):
    """Soft string-like pad: three detuned saws, mellow."""
    dur = gate + 0.4
    n = ns(dur)
    coeffs = [1.0 / h for h in range(1, 40)]
    coeffs = [a / (1.0 + (h * f / 1800.0) ** 2) for h, a in enumerate(coeffs, start=1)]
    table = harmonic_table(_limit_harmonics(f, coeffs))
    y = [0.0] * n
    for cents, amp in ((-9.0, 0.6), (0.0, 1.0), (8.0, 0.6)):
        ph = phase_track(n, f * 2.0 ** (cents / 1200.0), vib_rate=4.6, vib_depth=0.002)
        start = rng.random()
        y = [a + amp * b for a, b in zip(y, table_osc(table, [p + start for p in ph]))]
    env = env_adsr(n, 0.12, 0.3, 0.85, 0.3, gate)
    return scale(mul(y, env), 0.3 * vel)


VOICES = {
    "vibes": vibes,
    "epiano": epiano,
    "upright_bass": upright_bass,
    "synth_bass": synth_bass,
    "lead": lead,
    "brass": brass,
    "glock": glock,
    "pad": pad,
}


# -------------------------------------------------------------------- drums

def _metal(dur, tau, rng, base=1.0, n_partials=14, lo=3000.0, hi=11000.0):
    """Cymbal-like cluster of inharmonic sines."""
    freqs = [lo * (hi / lo) ** (rng.random()) * base for _ in range(n_partials)]
    parts = [(fq, 1.0 / n_partials ** 0.5 * (0.5 + rng.random()), tau * (0.5 + rng.random()))
             for fq in freqs]
    return decaying_partials(dur, 1.0, parts, attack=0.0005)


def kick(rng):
    y = glide_sine(0.35, 160.0, 48.0, 0.035, 0.16, attack=0.0008)
    click = onepole_lp(noise_burst(0.01, 0.0015, rng), 2500)
    add(y, click, 0, 0.25)
    return scale(y, 0.95)


def snare(rng):
    body = decaying_partials(0.25, 1.0, [(185.0, 0.5, 0.06), (330.0, 0.25, 0.04)], attack=0.0008)
    rattle = biquad(noise_burst(0.25, 0.07, rng), "hp", 1500.0)
    rattle = biquad(rattle, "lp", 9000.0)
    add(body, rattle, 0, 0.9)
    return scale(body, 0.8)


def clap(rng):
    y = []
    for k, t in enumerate((0.0, 0.009, 0.017, 0.026)):
        tau = 0.004 if k < 3 else 0.06
        add(y, noise_burst(0.2, tau, rng), ns(t))
    y = biquad(y, "bp", 1300.0, 0.9)
    y = biquad(y, "hp", 600.0)
    return scale(y, 2.2)


def hat_closed(rng):
    y = _metal(0.08, 0.015, rng, n_partials=20, lo=6000.0, hi=12500.0)
    hiss = biquad(noise_burst(0.08, 0.012, rng), "hp", 7500.0)
    add(y, hiss, 0, 0.6)
    return scale(y, 0.6)


def hat_open(rng):
    y = _metal(0.4, 0.08, rng, n_partials=30, lo=5500.0, hi=12500.0)
    hiss = biquad(noise_burst(0.4, 0.09, rng), "hp", 7000.0)
    add(y, hiss, 0, 0.5)
    return scale(y, 0.5)


def hat_pedal(rng):
    y = biquad(noise_burst(0.06, 0.012, rng, attack=0.002), "bp", 5500.0, 1.2)
    return scale(y, 1.2)


def shaker(rng):
    n = ns(0.08)
    env = [min(1.0, i / ns(0.012)) * math.exp(-i / (0.02 * SR)) for i in range(n)]
    y = biquad(mul([rng.uniform(-1, 1) for _ in range(n)], env), "bp", 6500.0, 1.0)
    return scale(y, 1.0)


def ride(rng):
    """Ride: a dense metallic wash over a short stick ping, mostly noise so
    repeated hits never build up a steady tone."""
    y = _metal(0.9, 0.14, rng, n_partials=36, lo=2800.0, hi=10000.0)
    y = scale(y, 0.5)
    ping = decaying_partials(0.9, 1.0, [(3150.0 * (0.97 + 0.06 * rng.random()), 0.18, 0.06)],
                             attack=0.0008)
    add(y, ping)
    hiss = biquad(noise_burst(0.9, 0.22, rng), "bp", 6500.0, 0.6)
    add(y, hiss, 0, 0.45)
    tick = biquad(noise_burst(0.01, 0.001, rng), "bp", 5000.0, 1.0)
    add(y, tick, 0, 0.25)
    return scale(y, 0.6)


def crash(rng):
    y = _metal(1.8, 0.6, rng, n_partials=24, lo=2000.0, hi=12000.0)
    hiss = biquad(noise_burst(1.8, 0.5, rng, attack=0.002), "hp", 4000.0)
    add(y, hiss, 0, 0.6)
    return scale(y, 0.5)


def brush(rng):
    n = ns(0.22)
    env = [min(1.0, i / ns(0.03)) * math.exp(-i / (0.05 * SR)) for i in range(n)]
    y = biquad(mul([rng.uniform(-1, 1) for _ in range(n)], env), "bp", 3200.0, 0.7)
    return scale(y, 1.2)


def tambourine(rng):
    y = []
    for k in range(3):
        jingle = decaying_partials(0.25, 1.0, [(6200.0 + 900 * rng.random(), 0.3, 0.05),
                                               (8100.0 + 900 * rng.random(), 0.25, 0.04),
                                               (9700.0 + 600 * rng.random(), 0.2, 0.03)],
                                  attack=0.0005)
        add(y, jingle, ns(0.004 * k))
    hiss = biquad(noise_burst(0.25, 0.04, rng), "hp", 6000.0)
    add(y, hiss, 0, 0.5)
    return scale(y, 0.7)


def rim(rng):
    y = decaying_partials(0.08, 1.0, [(820.0, 0.6, 0.012), (1650.0, 0.4, 0.008)], attack=0.0005)
    add(y, biquad(noise_burst(0.02, 0.002, rng), "bp", 3000.0, 1.0), 0, 0.6)
    return y


def timpani(rng):
    y = glide_sine(1.0, 112.0, 98.0, 0.08, 0.35, attack=0.002)
    add(y, decaying_partials(1.0, 98.0, [(1.5, 0.3, 0.25), (1.98, 0.2, 0.2)], attack=0.002))
    add(y, onepole_lp(noise_burst(0.05, 0.01, rng), 800), 0, 0.3)
    return scale(y, 0.8)


DRUMS = {
    "kick": kick, "snare": snare, "clap": clap, "hat": hat_closed,
    "ohat": hat_open, "phat": hat_pedal, "shaker": shaker, "ride": ride,
    "crash": crash, "brush": brush, "tamb": tambourine, "rim": rim,
    "timp": timpani,
}
