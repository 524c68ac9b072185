"""Map and settings controls: the lock on a closed level, the settings gear, the
way back to the player's marker, the settings panel with its switches."""

import math

from artlib import (DISPLAY, Doc, circle, ellipse, f, framed_panel, g, gloss, path, pill_button, poly, polar, rect,
                    rrect_path, sparkle, star_points, text)
from sheet_level import ribbon

UI_PX = 1.25  # UI art is drawn a little larger than its reference size: sharp on a 3x phone


def round_button(d, cx, cy, r, body):
    """A round gold-rimmed button with a glossy body; the caller draws the emblem."""
    return ''.join([
        g(circle(cx, cy, r, fill='#4a2800'), filter=d.shadow(0, r * 0.08, r * 0.07, 0.55)),
        circle(cx, cy, r * 0.95, fill=d.metal('gold')),
        circle(cx, cy, r * 0.78, fill='#4a0008'),
        circle(cx, cy, r * 0.74, fill=d.rad(body, 0.4, 0.3, 0.8)),
        path(f'M{f(cx - r * 0.55)},{f(cy - r * 0.1)} A{f(r * 0.6)},{f(r * 0.6)} 0 0 1 {f(cx + r * 0.25)},{f(cy - r * 0.56)}',
             fill='none', stroke='#ffffff', stroke_width=r * 0.07, stroke_linecap='round', opacity=0.45),
    ])


def lock_icon(reg):
    d = Doc(100, 110)
    # shackle
    d.add(path('M28,52 L28,34 C28,10 72,10 72,34 L72,52', fill='none', stroke='#3a2a10', stroke_width=17,
               stroke_linecap='round'))
    d.add(path('M28,52 L28,34 C28,10 72,10 72,34 L72,52', fill='none', stroke=d.metal('silver', 0, 0, 1, 0),
               stroke_width=11, stroke_linecap='round'))
    # body
    d.add(g(path(rrect_path(12, 46, 76, 58, 12), fill='#4a2800'), filter=d.shadow(0, 3, 2.5, 0.6)))
    d.add(path(rrect_path(15, 49, 70, 52, 10), fill=d.metal('gold')))
    d.add(path(rrect_path(22, 56, 56, 38, 7), fill='none', stroke='#7a4a00', stroke_width=2, opacity=0.6))
    d.add(circle(50, 70, 7.5, fill='#2a1400'))
    d.add(poly([(46, 72), (54, 72), (56.5, 88), (43.5, 88)], fill='#2a1400'))
    d.add(rect(18, 51, 64, 10, 5, fill='#ffffff', opacity=0.35))
    reg.add('lock_icon', d, 0.42, 0.46, px=(96, 106))


def gear(d, cx, cy, r, teeth=8):
    pts = []
    for k in range(teeth * 4):
        a = k * 360 / (teeth * 4)
        rr = r if (k % 4) in (1, 2) else r * 0.78
        pts.append(polar(cx, cy, rr, a))
    body = poly(pts, fill='#fff4d8', stroke='#5a3300', stroke_width=r * 0.08, stroke_linejoin='round')
    return body + circle(cx, cy, r * 0.34, fill='#8a1020', stroke='#5a3300', stroke_width=r * 0.07)


def settings_button(reg):
    d = Doc(150, 150)
    d.add(round_button(d, 75, 75, 72, [(0, '#b07aff'), (0.6, '#6a20b0'), (1, '#2a0650')]))
    d.add(g(gear(d, 75, 77, 36), filter=d.shadow(0, 2, 1.5, 0.5)))
    reg.add('settings_button', d, 150, 150, ui=True, px=(round(150 * UI_PX), round(150 * UI_PX)))


def map_player_button(reg):
    """Back to the player's marker: the map pin inside a target ring."""
    d = Doc(180, 180)
    d.add(round_button(d, 90, 90, 86, [(0, '#8ae0ff'), (0.6, '#1a7ad0'), (1, '#0a2a70')]))
    for rr, w in ((52, 5), (36, 4)):
        d.add(circle(90, 96, rr, fill='none', stroke='#ffffff', stroke_width=w, opacity=0.55))
    for a in (0, 90, 180, 270):
        x1, y1 = polar(90, 96, 46, a)
        x2, y2 = polar(90, 96, 62, a)
        d.add(path(f'M{f(x1)},{f(y1)} L{f(x2)},{f(y2)}', stroke='#ffffff', stroke_width=6, stroke_linecap='round',
                   opacity=0.8))
    pin = 'M90,120 C84,106 70,96 70,78 C70,64 79,56 90,56 C101,56 110,64 110,78 C110,96 96,106 90,120 Z'
    d.add(g(path(pin, fill='#4a0008', stroke='#4a0008', stroke_width=5, stroke_linejoin='round'),
            path(pin, fill=d.lin([(0, '#ff7a6a'), (0.5, '#e0142a'), (1, '#8a0010')], 0, 0, 1, 0.4)),
            filter=d.shadow(0, 3, 2, 0.5)))
    d.add(circle(90, 78, 11, fill=d.metal('gold'), stroke='#5a3300', stroke_width=1.5))
    d.add(poly(star_points(90, 78.5, 7.5, 3.2), fill='#e0142a'))
    reg.add('map_player_button', d, 180, 180, ui=True, px=(round(180 * UI_PX), round(180 * UI_PX)))


def settings_panel(reg):
    d = Doc(900, 820)
    d.add(framed_panel(d, 10, 50, 880, 760, 56, 'violet', rimw=20))
    d.add(g(ribbon(d, 230, 8, 440, 110, ('#ff5a5a', '#c8101e', '#6a0010'), '#5a3300'), filter=d.shadow(0, 5, 4, 0.55)))
    d.add(path(rrect_path(230, 8, 440, 110, 12), fill='none', stroke=d.metal('gold'), stroke_width=5))
    # two rows, each on a dark inset plate
    for y in (215, 425):
        d.add(g(path(rrect_path(70, y, 760, 130, 65), fill='#0e0218', fill_opacity=0.85),
                filter=d.inner_shadow(5, 0, 3, 0.9)))
        d.add(path(rrect_path(70, y, 760, 130, 65), fill='none', stroke=d.metal('gold'), stroke_width=3.5))
    # a speaker before the effects row, a note before the music row
    d.add(poly([(104, 265), (120, 265), (140, 247), (140, 313), (120, 295), (104, 295)], fill=d.metal('gold'),
               stroke='#5a3300', stroke_width=2, stroke_linejoin='round'))
    for rr in (14, 26):
        d.add(path(f'M{f(148)},{f(280 - rr)} A{rr},{rr} 0 0 1 {f(148)},{f(280 + rr)}', fill='none',
                   stroke='#ffe07a', stroke_width=4, stroke_linecap='round'))
    d.add(path('M126,520 L126,462 L158,454 L158,510', fill='none', stroke=d.metal('gold'), stroke_width=6,
               stroke_linejoin='round'))
    d.add(ellipse(116, 522, 13, 10, fill=d.metal('gold'), stroke='#5a3300', stroke_width=2))
    d.add(ellipse(148, 512, 13, 10, fill=d.metal('gold'), stroke='#5a3300', stroke_width=2))
    d.add(rect(110, 660, 680, 3, fill=d.lin([(0, '#ffd040', 0), (0.5, '#ffe07a'), (1, '#ffd040', 0)], 0, 0, 1, 0)))
    for (x, y, r) in ((60, 70, 16), (850, 90, 14)):
        d.add(sparkle(x, y, r))
    reg.add('settings_panel', d, 900, 820, ui=True, px=(round(900 * UI_PX), round(820 * UI_PX)))


def toggles(reg):
    for on in (True, False):
        d = Doc(240, 120)
        body = [(0, '#b8ff7a'), (0.45, '#3fcf2a'), (0.55, '#22a818'), (1, '#0d5a08')] if on else \
            [(0, '#a8a8b0'), (0.45, '#6a6a74'), (0.55, '#54545e'), (1, '#26262c')]
        d.add(g(path(rrect_path(6, 8, 228, 104, 52), fill='#5a3300'), filter=d.shadow(0, 4, 3, 0.5)))
        d.add(path(rrect_path(10, 12, 220, 96, 48), fill=d.metal('gold')))
        d.add(g(path(rrect_path(20, 22, 200, 76, 38), fill=d.lin(body)), filter=d.inner_shadow(4, 0, 3, 0.7)))
        kx = 180 if on else 60
        tx = 88 if on else 152
        d.add(text(tx + 1, 76, 'ON' if on else 'OFF', DISPLAY, 50, fill='#000', opacity=0.3))
        d.add(text(tx, 74, 'ON' if on else 'OFF', DISPLAY, 50, fill='#ffffff' if on else '#d8d8de',
                   stroke='#0a4a06' if on else '#2a2a2e', stroke_width=5, stroke_linejoin='round',
                   paint_order='stroke'))
        d.add(g(circle(kx, 60, 40, fill='#5a3300'), filter=d.shadow(0, 3, 2.5, 0.55)))
        d.add(circle(kx, 60, 37, fill=d.rad([(0, '#ffffff'), (0.7, '#f0e8d8'), (1, '#b8a888')], 0.4, 0.35, 0.8)))
        d.add(circle(kx, 60, 37, fill='none', stroke=d.metal('gold'), stroke_width=4))
        reg.add('toggle_on' if on else 'toggle_off', d, 240, 120, ui=True,
                px=(round(240 * UI_PX), round(120 * UI_PX)))


def done_button(reg):
    d = Doc(420, 150)
    d.add(pill_button(d, 6, 8, 408, 134, 'green', 'DONE', size=90))
    reg.add('settings_done_button', d, 420, 150, ui=True, px=(round(420 * UI_PX), round(150 * UI_PX)))


def build(reg):
    lock_icon(reg)
    settings_button(reg)
    map_player_button(reg)
    settings_panel(reg)
    toggles(reg)
    done_button(reg)
