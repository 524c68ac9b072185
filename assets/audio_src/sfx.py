#!/usr/bin/env python3
"""Reelmatch sound effects: every one-shot clip, synthesised from scratch.

usage: sfx.py OUT_DIR WORK_DIR [name ...]

Each recipe below returns a dry mono signal; `finish` then runs sox for room
ambience and level, applies click-free fades and encodes Ogg Vorbis.
"""
import math
import os
import random
import sys

import dsp
from dsp import (SR, ns, add, add_t, scale, mul, fit, fade, biquad, onepole_lp,
                 onepole_hp, decaying_partials, glide_sine, noise_burst, noise,
                 env_exp, svf_sweep, hz, harmonic_table, table_osc, phase_track)
import instruments as ins

# sox reverb settings: reverberance, HF damping, room scale, stereo depth,
# pre-delay (ms), wet gain (dB)
ROOM_SMALL = ["reverb", "20", "60", "30", "100", "0", "-8"]
ROOM_MID = ["reverb", "35", "50", "50", "100", "5", "-6"]
ROOM_HALL = ["reverb", "45", "45", "70", "100", "10", "-5"]


# ------------------------------------------------------------ building bits

def chime(f, dur, bright=1.0, tau=0.3, detune_cents=0.0):
    """Glassy chime note: strong fundamental, a few shimmering partials."""
    parts = [(1.0, 1.0, tau), (2.0, 0.30 * bright, tau * 0.5),
             (3.0, 0.10 * bright, tau * 0.3), (4.17, 0.08 * bright, tau * 0.16),
             (5.43, 0.04 * bright, tau * 0.1)]
    y = decaying_partials(dur, f, parts, attack=0.0015)
    if detune_cents:
        f2 = f * 2.0 ** (detune_cents / 1200.0)
        add(y, decaying_partials(dur, f2, parts[:2], attack=0.0015), 0, 0.35)
    return y


def pop(rng, amp=1.0, f_start=1400.0, f_end=380.0):
    y = glide_sine(0.08, f_start, f_end, 0.012, 0.022, attack=0.0008)
    puff = biquad(noise_burst(0.04, 0.007, rng), "bp", 2500.0, 0.8)
    add(y, puff, 0, 0.5)
    return scale(y, amp)


def sparkle(rng, count, t0, t1, amp, lo_midi=96, hi_midi=106):
    """Scattered tiny pings tuned to a major pentatonic scale."""
    pent = [0, 2, 4, 7, 9]
    notes = [m for m in range(lo_midi, hi_midi + 1) if (m % 12) in pent]
    y = []
    for _ in range(count):
        t = t0 + (t1 - t0) * rng.random()
        f = hz(rng.choice(notes))
        ping = decaying_partials(0.12, f, [(1.0, 1.0, 0.03 + 0.03 * rng.random())], attack=0.001)
        add_t(y, ping, t, amp * (0.5 + 0.5 * rng.random()))
    return y


def knock(rng, f, amp=1.0, tau=0.018):
    """Short wooden knock: a couple of body modes plus a tiny click."""
    y = decaying_partials(0.1, f, [(1.0, 0.6, tau), (2.31, 0.25, tau * 0.6),
                                   (3.9, 0.08, tau * 0.4)], attack=0.0006)
    click = biquad(noise_burst(0.01, 0.0012, rng), "bp", 2600.0, 1.2)
    add(y, click, 0, 0.3)
    return scale(y, amp)


def thud(f_start, f_end, amp_tau, amp=1.0, dur=0.25):
    return scale(glide_sine(dur, f_start, f_end, 0.02, amp_tau, attack=0.0008), amp)


def coin(rng, f0, amp=1.0, ring=1.0):
    """A coin striking metal: inharmonic disc modes plus an impact tick."""
    ratios = [1.0, 1.53, 2.31, 2.9, 3.7]
    amps = [1.0, 0.55, 0.32, 0.18, 0.1]
    taus = [0.2, 0.14, 0.09, 0.06, 0.045]
    parts = [(r * (1.0 + 0.004 * (rng.random() - 0.5)), a, t * ring)
             for r, a, t in zip(ratios, amps, taus)]
    y = decaying_partials(0.6, f0, parts, attack=0.0006)
    tick = biquad(noise_burst(0.01, 0.0012, rng), "bp", 5200.0, 1.0)
    add(y, tick, 0, 0.5)
    tray = decaying_partials(0.08, 640.0 * (0.95 + 0.1 * rng.random()), [(1.0, 0.25, 0.025)],
                             attack=0.0006)
    add(y, tray)
    return scale(y, amp)


# ------------------------------------------------------------------ recipes

def match_burst(level):
    """Clearing sound for cascade depth `level` (1..5): pop + rising arpeggio."""
    def make(rng):
        root = 72 + [0, 2, 4, 5, 7][level - 1]          # C5, D5, E5, F5, G5
        steps = [0, 4, 7, 12, 16, 19][:level + 1]
        gap = 0.038 - 0.002 * level
        length = [0.4, 0.48, 0.55, 0.62, 0.7][level - 1]
        y = pop(rng, 0.55 + 0.05 * level)
        for k, st in enumerate(steps):
            last = k == len(steps) - 1
            tau = 0.2 if last else 0.14
            amp = 0.55 + 0.45 * k / max(1, len(steps) - 1)
            note = chime(hz(root + st), length, bright=0.7 + 0.1 * level, tau=tau,
                         detune_cents=7.0 if level >= 3 else 0.0)
            add_t(y, note, 0.012 + k * gap, amp * 0.6)
        if level >= 2:
            add(y, sparkle(rng, 3 * level, 0.03, length * 0.6, 0.06 + 0.01 * level))
        if level >= 4:
            add(y, thud(220.0, 90.0, 0.06, 0.25 * (level - 3)))
        return y
    return make


def tile_body(rng, f=380.0, amp=1.0):
    """Hollow resonance of a plastic tile: carries the thud on small speakers."""
    return decaying_partials(0.12, f * (0.97 + 0.06 * rng.random()),
                             [(1.0, 0.5 * amp, 0.022), (2.08, 0.22 * amp, 0.014)], attack=0.0006)


def drop_small(rng):
    y = thud(190.0, 105.0, 0.025, 0.45, 0.15)
    add(y, knock(rng, 620.0, 0.9))
    add(y, tile_body(rng, 380.0, 0.7))
    return onepole_lp(y, 5000.0)


def drop_large(rng):
    y = thud(150.0, 68.0, 0.06, 0.5, 0.25)
    for k, (t, a) in enumerate(((0.0, 1.0), (0.024, 0.8), (0.047, 0.7), (0.074, 0.55))):
        add_t(y, thud(200.0 - 12 * k, 105.0, 0.025, 0.3), t, a)
        add_t(y, knock(rng, 560.0 + 45.0 * k + 30 * rng.random(), 0.75), t, a)
        add_t(y, tile_body(rng, 340.0 + 25.0 * k, 0.6), t, a)
    return onepole_lp(y, 5000.0)


def drop_compress(rng):
    n = ns(0.05)
    env = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    whff = onepole_lp(mul(noise(n, rng), env), 900.0)
    y = scale(whff, 0.3)
    add_t(y, thud(125.0, 78.0, 0.04, 0.45, 0.2), 0.025)
    add_t(y, tile_body(rng, 300.0, 0.8), 0.025)
    add_t(y, knock(rng, 900.0, 0.16, 0.008), 0.075)
    add_t(y, knock(rng, 980.0, 0.1, 0.008), 0.112)
    return onepole_lp(y, 4500.0)


def spin(variant):
    """Reels spinning: ratchet clicks over a whirr, easing off at the end."""
    def make(rng):
        length = 2.4
        n = ns(length)
        rate0, rate1, fclick, double = [
            (24.0, 24.0, 2300.0, False),
            (15.0, 27.0, 2800.0, False),
            (19.0, 21.0, 1900.0, True),
        ][variant - 1]
        templates = []
        for _ in range(4):
            c = biquad(noise_burst(0.03, 0.0015, rng), "bp", fclick * (0.95 + 0.1 * rng.random()), 2.0)
            add(c, decaying_partials(0.03, fclick * 0.5, [(1.0, 0.35, 0.006), (1.37, 0.2, 0.004)],
                                     attack=0.0004))
            templates.append(c)
        y = [0.0] * n
        t = 0.0
        k = 0
        while t < length - 0.05:
            spin_up = min(1.0, t / 0.4)
            rate = rate0 + (rate1 - rate0) * spin_up
            if t > length - 0.7:                       # reel easing off
                rate *= 1.0 - 0.35 * (t - (length - 0.7)) / 0.7
            a = 0.8 + 0.2 * rng.random()
            if double and k % 2:
                a *= 0.6
            add(y, templates[k % 4], ns(t), a)
            t += 1.0 / rate
            k += 1
        whirr = biquad(noise(n, rng), "bp", 520.0, 0.7)
        am_rate = (rate0 + rate1) / 2.0
        whirr = [v * (0.75 + 0.25 * math.sin(dsp.TAU * am_rate * i / SR)) for i, v in enumerate(whirr)]
        add(y, whirr, 0, 0.35)
        hum_f = 80.0 + 10.0 * variant
        ph = phase_track(n, hum_f)
        ph = [p - 0.25 * max(0.0, 0.4 - i / SR) ** 2 * hum_f for i, p in enumerate(ph)]
        hum = table_osc(harmonic_table([1.0, 0.5, 0.25, 0.12, 0.06]), ph)
        add(y, hum, 0, 0.08)
        env = []
        for i in range(n):
            tt = i / SR
            e = min(1.0, tt / 0.04)
            if tt > length - 0.8:
                e *= math.cos(0.5 * math.pi * (tt - (length - 0.8)) / 0.8) ** 2
            env.append(e)
        y = mul(y, env)
        return onepole_lp(y, 7000.0)
    return make


def reel_stop(rng):
    y = thud(170.0, 72.0, 0.04, 0.6, 0.2)
    clack = biquad(noise_burst(0.04, 0.004, rng), "bp", 1600.0, 1.2)
    add(y, clack, 0, 0.9)
    add(y, decaying_partials(0.2, 430.0, [(1.0, 0.45, 0.03), (2.1, 0.25, 0.02), (3.3, 0.1, 0.012)],
                             attack=0.0006))
    latch = biquad(noise_burst(0.02, 0.0018, rng), "bp", 3000.0, 1.5)
    add_t(y, latch, 0.012, 0.3)
    add(y, decaying_partials(0.2, 1.0, [(1130.0, 0.12, 0.05), (2870.0, 0.05, 0.03)], attack=0.0006))
    return y


def coin_small(rng):
    y = coin(rng, 2150.0, 1.0, 0.8)
    add_t(y, coin(rng, 2150.0, 0.3, 0.5), 0.06)
    return y


def coin_mid(rng):
    y = []
    for t, f, a in ((0.0, 1950.0, 0.9), (0.045, 2350.0, 1.0), (0.1, 2150.0, 0.7), (0.15, 2350.0, 0.3)):
        add_t(y, coin(rng, f, a), t)
    return y


def coin_large(rng):
    y = []
    hits = ((0.0, 2050.0, 0.8), (0.028, 2450.0, 0.9), (0.058, 1900.0, 0.75), (0.095, 2600.0, 1.0),
            (0.135, 2250.0, 0.7), (0.19, 2450.0, 0.5), (0.25, 2150.0, 0.3))
    for t, f, a in hits:
        add_t(y, coin(rng, f, a, 1.1), t)
    # bright payout shimmer: E7 and B7 bells plus sparkle
    add_t(y, chime(hz("E7"), 0.45, 0.6, 0.18), 0.09, 0.35)
    add_t(y, chime(hz("B7"), 0.40, 0.4, 0.14), 0.13, 0.2)
    add(y, sparkle(rng, 8, 0.05, 0.3, 0.06, 100, 108))
    return y


def target_achieved(rng):
    """Fanfare sting: brass pickup triplet to a held major chord."""
    y = []
    pickup = (("G4", 0.0), ("C5", 0.1), ("E5", 0.2))
    for name, t in pickup:
        add_t(y, ins.brass(hz(name), 0.085, 1.0, rng), t, 1.3)
    add_t(y, ins.brass(hz("G5"), 0.72, 1.0, rng), 0.3, 0.9)
    for name in ("C4", "E4", "G4", "C5"):
        add_t(y, ins.brass(hz(name), 0.66, 0.8, rng), 0.3, 0.45)
    add_t(y, ins.timpani(rng), 0.3, 0.7)
    add_t(y, ins.kick(rng), 0.3, 0.5)
    add_t(y, ins.crash(rng), 0.3, 0.22)
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        add_t(y, ins.glock(hz(name), 0.1, 0.8, rng), 0.34 + 0.045 * k, 0.3)
    return y


def medal_stamp(rng):
    y = thud(130.0, 55.0, 0.08, 1.0, 0.4)
    add(y, onepole_lp(noise_burst(0.05, 0.006, rng), 3000.0), 0, 0.6)
    add(y, decaying_partials(0.4, 420.0, [(1.0, 0.5, 0.08), (2.66, 0.35, 0.06),
                                          (5.2, 0.2, 0.05), (8.1, 0.08, 0.04)], attack=0.0006))
    shimmer = decaying_partials(0.4, 1.0, [(hz("C7"), 0.25, 0.25), (hz("G7"), 0.18, 0.2),
                                           (hz("C8"), 0.1, 0.15)], attack=0.004)
    shimmer = [v * (0.75 + 0.25 * math.sin(dsp.TAU * 11.0 * i / SR)) for i, v in enumerate(shimmer)]
    add_t(y, shimmer, 0.025)
    add(y, sparkle(rng, 6, 0.04, 0.25, 0.07, 98, 108))
    return y


def button_click(rng):
    y = decaying_partials(0.12, 2400.0, [(1.0, 0.6, 0.006), (1.6, 0.2, 0.004)], attack=0.0004)
    add(y, glide_sine(0.12, 620.0, 300.0, 0.01, 0.012, attack=0.0005), 0, 0.5)
    add(y, biquad(noise_burst(0.01, 0.0008, rng), "bp", 4000.0, 1.0), 0, 0.2)
    return y


def select(rng):
    y = glide_sine(0.15, 700.0, 1050.0, 0.02, 0.05, attack=0.004)
    add(y, glide_sine(0.15, 1400.0, 2100.0, 0.02, 0.03, attack=0.004), 0, 0.15)
    add_t(y, decaying_partials(0.1, hz("E7"), [(1.0, 0.15, 0.03)], attack=0.002), 0.02)
    return y


def swoosh(rng):
    length = 0.35
    n = ns(length)

    def fc(t):
        return 450.0 + 2600.0 * math.sin(math.pi * min(1.0, t / 0.32)) ** 1.5

    y = svf_sweep(noise(n, rng), fc, q=1.3)
    air = onepole_lp(noise(n, rng), 700.0)
    add(y, air, 0, 0.6)
    env = []
    for i in range(n):
        t = i / SR
        if t < 0.13:
            e = math.sin(0.5 * math.pi * t / 0.13) ** 2
        else:
            e = math.cos(0.5 * math.pi * min(1.0, (t - 0.13) / 0.22)) ** 2
        env.append(e)
    return mul(y, env)


def dice_hit(rng, strength, muffled=False):
    f0 = 1100.0 + 400.0 * rng.random()
    y = decaying_partials(0.06, f0, [(1.0, 0.4, 0.012), (1.7, 0.25, 0.009), (2.6, 0.15, 0.006)],
                          attack=0.0004)
    add(y, biquad(noise_burst(0.015, 0.001, rng), "bp", 3500.0, 1.5), 0, 0.6)
    if not muffled:
        add(y, glide_sine(0.06, 210.0, 120.0, 0.01, 0.015, attack=0.0006), 0, 0.35 * strength)
    else:
        y = onepole_lp(y, 1800.0)
    return scale(y, strength)


def dice_roll(rng):
    y = []
    # shaken in the hand: dense, muffled clicks
    t = 0.0
    while t < 0.26:
        add_t(y, dice_hit(rng, 0.25 + 0.15 * rng.random(), True), t)
        t += 0.014 + 0.018 * rng.random()
    # thrown: two dice land, bounce and tumble with shrinking gaps
    for die, start in ((0, 0.3), (1, 0.318)):
        t, gap, a = start, 0.1 + 0.02 * die, 1.0 - 0.1 * die
        while gap > 0.012 and t < 0.93:
            add_t(y, dice_hit(rng, a), t)
            t += gap
            gap *= 0.78 + 0.08 * rng.random()
            a *= 0.8
    return fit(y, 1.0)


def marker_step(rng):
    y = knock(rng, 1200.0, 0.7, 0.02)
    add(y, glide_sine(0.15, 420.0, 660.0, 0.015, 0.03, attack=0.002), 0, 0.5)
    return y


def map_coin(rng):
    table = harmonic_table([1.0, 0.0, 0.25, 0.0, 0.08])
    y = []
    for name, t, gate, tau in (("B5", 0.0, 0.07, 0.2), ("E6", 0.07, 0.23, 0.12)):
        f = hz(name)
        n = ns(gate)
        tone = table_osc(table, [f * i / SR for i in range(n)])
        tone = mul(tone, env_exp(n, tau, 0.002))
        add(tone, decaying_partials(gate, f, [(2.76, 0.12, 0.05), (4.0, 0.08, 0.04)], attack=0.001))
        # short crossfade between the two notes
        tone = fade(tone, 0.002, 0.006 if t == 0.0 else 0.04)
        add_t(y, tone, t)
    return y


def locked(rng):
    """A closed level: a lock's dull double clack and a low, falling no."""
    y = knock(rng, 520.0, 0.9, 0.025)
    add_t(y, knock(rng, 455.0, 0.75, 0.022), 0.085)
    add(y, glide_sine(0.26, 300.0, 190.0, 0.012, 0.06, attack=0.002), 0, 0.45)
def no_win(rng):
    """A soft falling pair of muted notes: the turn is over and paid nothing."""
    y = []
    for name, t, tau in (("A4", 0.0, 0.12), ("E4", 0.16, 0.22)):
        f = hz(name)
        note = decaying_partials(0.42, f, [(1.0, 0.8, tau), (2.0, 0.18, tau * 0.5), (3.0, 0.05, tau * 0.3)],
                                 attack=0.012)
        add_t(y, onepole_lp(note, 1800.0), t)
    add(y, glide_sine(0.5, 330.0, 250.0, 0.02, 0.25, attack=0.01), 0, 0.18)
    return y


# --------------------------------------------------------------- clip table
# name: (recipe, length s, peak dBFS, room, fade-out s, vorbis quality)
CLIPS = {}
for _lv in range(1, 6):
    CLIPS["match_burst_%d" % _lv] = (match_burst(_lv), [0.4, 0.48, 0.55, 0.62, 0.7][_lv - 1],
                                     -3.0 + 0.3 * _lv, ROOM_MID, 0.15, 3)
CLIPS.update({
    "drop_small": (drop_small, 0.15, -5.0, ROOM_SMALL, 0.03, 3),
    "drop_large": (drop_large, 0.25, -3.0, ROOM_SMALL, 0.05, 3),
    "drop_compress": (drop_compress, 0.2, -6.0, ROOM_SMALL, 0.04, 3),
    "spin_1": (spin(1), 2.4, -6.0, ROOM_SMALL, 0.05, 2),
    "spin_2": (spin(2), 2.4, -6.0, ROOM_SMALL, 0.05, 2),
    "spin_3": (spin(3), 2.4, -6.0, ROOM_SMALL, 0.05, 2),
    "reel_stop": (reel_stop, 0.2, -3.0, ROOM_SMALL, 0.04, 3),
    "coin_small": (coin_small, 0.22, -5.0, ROOM_SMALL, 0.04, 3),
    "coin_mid": (coin_mid, 0.35, -3.5, ROOM_SMALL, 0.06, 3),
    "coin_large": (coin_large, 0.5, -2.0, ROOM_MID, 0.1, 3),
    "target_achieved": (target_achieved, 1.2, -1.5, ROOM_HALL, 0.25, 3),
    "medal_stamp": (medal_stamp, 0.4, -2.0, ROOM_MID, 0.08, 3),
    "button_click": (button_click, 0.12, -4.0, None, 0.02, 3),
    "select": (select, 0.15, -10.0, ROOM_SMALL, 0.03, 3),
    "swoosh": (swoosh, 0.35, -6.0, None, 0.03, 3),
    "dice_roll": (dice_roll, 1.0, -3.0, ROOM_SMALL, 0.06, 3),
    "marker_step": (marker_step, 0.15, -6.0, ROOM_SMALL, 0.03, 3),
    "map_coin": (map_coin, 0.3, -7.0, ROOM_SMALL, 0.05, 3),
    "locked": (locked, 0.3, -6.0, ROOM_SMALL, 0.05, 3),
    "no_win": (no_win, 0.6, -9.0, ROOM_SMALL, 0.12, 3),
})


def finish(name, dry, length, peak_db, room, fade_out, quality, out_dir, work_dir):
    dry_wav = os.path.join(work_dir, name + ".dry.wav")
    wet_wav = os.path.join(work_dir, name + ".wet.wav")
    final_wav = os.path.join(work_dir, name + ".wav")
    dry = fit(fade(dry, 0.001, 0.002), length)
    dsp.write_wav(dry_wav, dry)
    cmd = ["sox", "-V1", dry_wav, "-b", "16", wet_wav, "highpass", "30"]
    if room:
        cmd += room
    cmd += ["trim", "0", "%d" % ns(length) + "s", "gain", "-n", "%.2f" % peak_db]
    dsp.run(cmd)
    y, _ = dsp.read_wav(wet_wav)
    y = fade(fit(y, length), 0.002, fade_out)
    dsp.write_wav(final_wav, y)
    dsp.encode_ogg(final_wav, os.path.join(out_dir, name + ".ogg"), quality)


def render(name, out_dir, work_dir):
    recipe, length, peak_db, room, fade_out, quality = CLIPS[name]
    rng = random.Random("reelmatch:" + name)
    finish(name, recipe(rng), length, peak_db, room, fade_out, quality, out_dir, work_dir)
    return name


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: sfx.py OUT_DIR WORK_DIR [name ...]\n")
        return 2
    out_dir, work_dir = argv[1], argv[2]
    names = argv[3:] or list(CLIPS)
    unknown = [n for n in names if n not in CLIPS]
    if unknown:
        sys.stderr.write("sfx.py: unknown clip(s): %s\n" % ", ".join(unknown))
        return 2
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(work_dir, exist_ok=True)
    jobs = int(os.environ.get("AUDIO_JOBS", "8"))
    if jobs > 1 and len(names) > 1:
        from concurrent.futures import ProcessPoolExecutor
        with ProcessPoolExecutor(max_workers=jobs) as pool:
            for done in pool.map(render, names, [out_dir] * len(names), [work_dir] * len(names)):
                print("  sfx  " + done)
    else:
        for n in names:
            print("  sfx  " + render(n, out_dir, work_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
