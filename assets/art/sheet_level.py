"""Level screen: background, board frame, selection, reels, buttons, progress, coins."""

import math

from artlib import (DISPLAY, GOLD, Doc, bulb, circle, coin, ellipse, f, fancy_text, framed_panel, g, gem_stud, line,
                    path, poly, polar, rect, rrect_path, sparkle, star_points, text)


def level_background(reg):
    # 24 x 24 units at 512 px: deep velvet with a faint damask lattice and a vignette.
    d = Doc(512, 512)
    d.add(rect(0, 0, 512, 512, fill=d.rad([(0, '#8a1450'), (0.4, '#5e0c40'), (0.75, '#3a0630'), (1, '#1c0418')],
                                          0.5, 0.42, 0.8)))
    # damask lattice: diamonds with small fleurons, every two world units
    lat = []
    step = 42.667
    for iy in range(-1, 26):
        for ix in range(-1, 14):
            cx = ix * step + (step / 2 if iy % 2 else 0)
            cy = iy * step / 2
            lat.append(poly([(cx, cy - 9), (cx + 6, cy), (cx, cy + 9), (cx - 6, cy)], fill='#ffcc66', opacity=0.12))
            for (dx, dy, r) in ((0, -13, 2.2), (0, 13, 2.2), (-10, 0, 1.6), (10, 0, 1.6)):
                lat.append(circle(cx + dx, cy + dy, r, fill='#ffcc66', opacity=0.1))
    for k in range(-12, 26):
        x = k * step
        lat.append(line(x, 0, x + 512, 512, stroke='#ffcc66', stroke_width=0.8, opacity=0.06))
        lat.append(line(x, 0, x - 512, 512, stroke='#ffcc66', stroke_width=0.8, opacity=0.06))
    d.add(g(*lat))
    # soft spotlight behind the board and vignette
    d.add(ellipse(256, 236, 190, 210, fill=d.rad([(0, '#ff7ab0', 0.18), (1, '#ff7ab0', 0)])))
    d.add(rect(0, 0, 512, 512, fill=d.rad([(0, '#000', 0), (0.55, '#000', 0.04), (1, '#000', 0.6)], 0.5, 0.5, 0.72)))
    reg.add('level_background', d, 24, 24, px=(512, 512))


def board_frame(reg):
    # 8.7 units; 100 view units per world unit; cells from 35 to 835.
    d = Doc(870, 870)
    inner = 35
    panel = d.lin([(0, '#1c0a2c'), (1, '#0c0416')])
    d.add(g(rect(4, 4, 862, 862, 38, fill='#000'), filter=d.blur(6), opacity=0.55))
    # frame body
    d.add(path(rrect_path(0, 0, 870, 870, 40), fill='#4a2800'))
    d.add(path(rrect_path(3, 3, 864, 864, 37), fill=d.lin(GOLD, 0, 0, 1, 1)))
    d.add(path(rrect_path(12, 12, 846, 846, 30), fill=d.lin([(0, '#8a5200'), (0.5, '#ffd860'), (1, '#8a5200')], 1, 0, 0, 1)))
    d.add(path(rrect_path(17, 17, 836, 836, 26), fill=d.lin(GOLD, 1, 1, 0, 0)))
    d.add(path(rrect_path(27, 27, 816, 816, 18), fill='#3a1e00'))
    # translucent panel behind the tiles, with a faint checker of cells
    d.add(path(rrect_path(inner - 4, inner - 4, 808, 808, 14), fill=panel, fill_opacity=0.86))
    cells = []
    for r in range(8):
        for c in range(8):
            if (r + c) % 2 == 0:
                cells.append(rect(inner + c * 100 + 2, inner + r * 100 + 2, 96, 96, 10, fill='#ffffff', opacity=0.045))
            else:
                cells.append(rect(inner + c * 100 + 2, inner + r * 100 + 2, 96, 96, 10, fill='#a060ff', opacity=0.05))
    d.add(g(*cells))
    d.add(path(rrect_path(inner - 4, inner - 4, 808, 808, 14), fill='none', stroke='#000', stroke_opacity=0.6,
               stroke_width=6))
    # marquee bulbs along the frame (between corners)
    bl = []
    for k in range(1, 16):
        t = 35 + k * 50
        for (x, y) in ((t, 8.5), (t, 861.5), (8.5, t), (861.5, t)):
            bl.append(bulb(d, x, y, 4.2, lit=(k % 2 == 0)))
    d.add(*bl)
    for (x, y) in ((18, 18), (852, 18), (18, 852), (852, 852)):
        d.add(gem_stud(d, x, y, 13))
    reg.add('board_frame', d, 8.7, 8.7, px=(1044, 1044))


def selector(reg):
    d = Doc(315, 115)
    glow = d.glow(4.5, '#ffc830', 1.0, region=0.2)
    # A dark rim under the gold keeps the frame clear on light tiles as on dark ones.
    d.add(path(rrect_path(7.5, 7.5, 300, 100, 14), fill='none', stroke='#2a0a1e', stroke_width=15))
    d.add(g(path(rrect_path(7.5, 7.5, 300, 100, 14), fill='none', stroke='#fff0a0', stroke_width=11), filter=glow))
    d.add(path(rrect_path(7.5, 7.5, 300, 100, 14), fill='none', stroke=d.lin(GOLD), stroke_width=9))
    d.add(path(rrect_path(7.5, 7.5, 300, 100, 14), fill='none', stroke='#ffffff', stroke_width=1.5, opacity=0.8))
    for (x, y) in ((12, 12), (303, 12), (12, 103), (303, 103)):
        d.add(sparkle(x, y, 10, '#ffffff', 0.95))
    for x in (107.5, 207.5):
        d.add(line(x, 14, x, 101, stroke='#ffe07a', stroke_width=1.5, opacity=0.4, stroke_dasharray='4 6'))
    reg.add('selector', d, 3.15, 1.15, ppu=128)


def reel_window(reg):
    d = Doc(300, 100)
    glass = d.lin([(0, '#020104'), (0.18, '#1c1228'), (0.5, '#3a2c4a'), (0.82, '#1c1228'), (1, '#020104')])
    d.add(rect(0, 0, 300, 100, 10, fill='#2a1800'))
    d.add(rect(2, 2, 296, 96, 9, fill=d.lin(GOLD)))
    d.add(rect(5, 5, 290, 90, 7, fill=glass))
    for x in (100, 200):
        d.add(rect(x - 1.5, 5, 3, 90, fill=d.lin(GOLD, 0, 0, 1, 0)))
    d.add(rect(8, 14, 284, 10, 5, fill=d.lin([(0, '#ffffff', 0), (0.5, '#ffffff', 0.22), (1, '#ffffff', 0)], 0, 0, 0, 1)))
    d.add(rect(8, 70, 284, 4, 2, fill='#ffffff', opacity=0.06))
    d.add(rect(5, 5, 290, 90, 7, fill='none', stroke='#000', stroke_width=3, opacity=0.6))
    reg.add('reel_window', d, 3, 1, ppu=128)


def spin_button(reg, active):
    d = Doc(330, 330)
    cx = cy = 165
    if active:
        dome = [(0, '#ff9a8a'), (0.35, '#ff2a20'), (0.75, '#b00810'), (1, '#5a0008')]
        ring, ring_dark, tcol, tout = 'gold', '#5a3300', '#ffffff', '#5a0008'
    else:
        dome = [(0, '#9a9aa2'), (0.35, '#6a6a72'), (0.75, '#46464e'), (1, '#26262c')]
        ring, ring_dark, tcol, tout = 'grey', '#2a2a30', '#b8b8be', '#2a2a30'
    d.add(g(circle(cx, cy + 4, 156, fill='#000'), filter=d.blur(5), opacity=0.55))
    d.add(circle(cx, cy, 158, fill=ring_dark))
    d.add(circle(cx, cy, 154, fill=d.metal(ring)))
    d.add(circle(cx, cy, 136, fill=d.metal(ring, 0, 1, 0, 0)))
    # bulbs around the ring
    for i in range(16):
        x, y = polar(cx, cy, 145, i * 22.5)
        d.add(bulb(d, x, y, 5.2, lit=active))
    d.add(circle(cx, cy, 130, fill=ring_dark))
    d.add(circle(cx, cy, 126, fill=d.rad(dome, 0.5, 0.38, 0.65, 0.45, 0.25)))
    d.add(ellipse(cx, cy - 62, 92, 52, fill=d.lin([(0, '#ffffff', 0.6 if active else 0.3), (1, '#ffffff', 0)])))
    d.add(text(cx, cy + 36 + 4, 'SPIN', DISPLAY, 108, fill='#000', opacity=0.35, letter_spacing=3))
    d.add(text(cx, cy + 36, 'SPIN', DISPLAY, 108, fill=tcol if not active else d.lin(
        [(0, '#ffffff'), (0.5, '#fff6d0'), (1, '#ffd060')]), stroke=tout, stroke_width=10, stroke_linejoin='round',
        paint_order='stroke', letter_spacing=3))
    reg.add('spin_button_active' if active else 'spin_button_inactive', d, 330, 330, ui=True, px=(330, 330))


def progress(reg):
    d = Doc(640, 45)
    d.add(rect(0, 0, 640, 45, 22.5, fill='#3a2000'))
    d.add(rect(1.5, 1.5, 637, 42, 21, fill=d.lin(GOLD)))
    d.add(g(rect(6, 6, 628, 33, 16.5, fill=d.lin([(0, '#0a0210'), (1, '#2a1238')])), filter=d.inner_shadow(3, 0, 2, 0.9)))
    d.add(rect(10, 30, 620, 4, 2, fill='#ffffff', opacity=0.08))
    reg.add('progress_bar_back', d, 6.4, 0.45, ppu=128)

    d = Doc(100, 34)
    d.add(rect(0, 0, 100, 34, fill=d.lin([(0, '#fff6b0'), (0.18, '#ffd84a'), (0.5, '#ff9a10'), (0.75, '#e06800'),
                                         (1, '#8a3000')])))
    d.add(rect(0, 4, 100, 7, fill='#ffffff', opacity=0.45))
    d.add(rect(0, 30, 100, 4, fill='#5a1e00', opacity=0.5))
    reg.add('progress_bar_fill', d, 1, 0.34, px=(32, 44))

    def mark(name, stars):
        d = Doc(40, 60)
        # a tick that points down to the bar
        d.add(poly([(17, 38), (23, 38), (20, 58)], fill='#5a3300'))
        d.add(poly([(18.2, 38), (21.8, 38), (20, 55)], fill=d.metal('gold')))
        sh = d.shadow(0, 1.2, 1, 0.6)
        if stars == 1:
            d.add(g(poly(star_points(20, 21, 19, 8.2), fill='#5a3300', stroke='#5a3300', stroke_width=3,
                         stroke_linejoin='round'), poly(star_points(20, 21, 17.5, 7.4), fill=d.metal('gold')),
                    filter=sh))
            d.add(poly(star_points(20, 21, 8, 3.4), fill='#fff6c0', opacity=0.6))
        elif stars == 2:
            for (x, y) in ((11, 27), (29, 27)):
                d.add(g(poly(star_points(x, y, 11.5, 5), fill='#2c3340', stroke='#2c3340', stroke_width=2.5,
                             stroke_linejoin='round'), poly(star_points(x, y, 10.5, 4.5), fill=d.metal('silver')),
                        filter=sh))
            d.add(g(poly(star_points(20, 13, 11.5, 5), fill='#2c3340', stroke='#2c3340', stroke_width=2.5,
                         stroke_linejoin='round'), poly(star_points(20, 13, 10.5, 4.5), fill=d.metal('silver')),
                    filter=sh))
        else:
            crown = [(3, 34), (3, 12), (11.5, 21), (20, 5), (28.5, 21), (37, 12), (37, 34)]
            d.add(g(poly(crown, fill='#5a3300', stroke='#5a3300', stroke_width=3.5, stroke_linejoin='round'),
                    poly(crown, fill=d.metal('gold')), filter=sh))
            d.add(rect(3, 29, 34, 5, fill='#b07000'))
            for (x, y) in ((3, 12), (20, 5), (37, 12)):
                d.add(circle(x, y, 3, fill='#ff2a4a', stroke='#5a3300', stroke_width=1))
            d.add(circle(20, 25, 3, fill='#2ad0ff', stroke='#5a3300', stroke_width=1))
        reg.add(name, d, 0.4, 0.6, px=(64, 96))

    mark('progress_mark_target', 1)
    mark('progress_mark_second', 2)
    mark('progress_mark_third', 3)


def label_panel(reg):
    d = Doc(300, 110)
    d.add(g(rect(4, 6, 292, 100, 22, fill='#000'), filter=d.blur(3), opacity=0.5))
    d.add(path(rrect_path(2, 2, 296, 104, 24), fill='#4a2800'))
    d.add(path(rrect_path(4, 4, 292, 100, 22), fill=d.lin(GOLD)))
    d.add(g(path(rrect_path(9, 9, 282, 90, 17), fill=d.lin([(0, '#3c0c52'), (0.5, '#220634'), (1, '#14021e')])),
            filter=d.inner_shadow(3, 0, 2, 0.8)))
    d.add(path(rrect_path(12, 11, 276, 34, 14), fill=d.lin([(0, '#ffffff', 0.16), (1, '#ffffff', 0)])))
    reg.add('label_panel', d, 300, 110, ui=True, px=(300, 110))


def coins(reg):
    d = Doc(55, 55)
    d.add(g(coin(d, 27.5, 27.5, 26), filter=d.shadow(0, 1, 1, 0.4)))
    reg.add('coin', d, 0.55, 0.55, px=(72, 72))

    d = Doc(900, 110)
    d.add(g(rect(10, 22, 880, 84, 40, fill='#000'), filter=d.blur(5), opacity=0.5))
    # the slot where coins drop in
    d.add(path(rrect_path(20, 8, 860, 40, 20), fill='#2a1400'))
    d.add(path(rrect_path(26, 13, 848, 30, 15), fill=d.lin([(0, '#000000'), (1, '#2a1030')])))
    # front tray
    d.add(path('M8,34 H892 C896,34 898,37 897,41 L884,92 C882,100 876,104 868,104 H32 C24,104 18,100 16,92 L3,41 '
               'C2,37 4,34 8,34 Z', fill='#4a2800'))
    d.add(path('M12,38 H888 L876,90 C874,96 870,99 864,99 H36 C30,99 26,96 24,90 Z', fill=d.lin(GOLD)))
    d.add(path('M40,48 H860 L852,82 H48 Z', fill=d.lin([(0, '#b07000'), (0.5, '#ffe07a'), (1, '#b07000')])))
    d.add(path('M40,48 H860 L852,82 H48 Z', fill='none', stroke='#5a3300', stroke_width=2))
    for i in range(24):
        x = 62 + i * 33.5
        d.add(line(x, 52, x - 2, 78, stroke='#7a4a00', stroke_width=3, opacity=0.5))
    d.add(gem_stud(d, 450, 66, 16))
    for x in (26, 874):
        d.add(circle(x, 70, 7, fill=d.metal('gold'), stroke='#5a3300', stroke_width=2))
    d.add(path('M12,38 H888', stroke='#fffbe0', stroke_width=2.5, opacity=0.8))
    reg.add('coin_collector', d, 9, 1.1, px=(1024, 125))


def bursts(reg):
    import random
    N = 6
    # a: golden star pop
    for i in range(N):
        t = (i + 0.5) / N
        d = Doc(160, 160)
        fade = 1 - t ** 1.5
        d.add(circle(80, 80, 20 + 55 * t, fill=d.rad([(0, '#fff6c0', 0.9 * fade), (0.5, '#ffc020', 0.5 * fade),
                                                       (1, '#ff8000', 0)])))
        rays = []
        for k in range(12):
            a = k * 30 + 8 * t
            R = 25 + 52 * t ** 0.7
            w = 5 * (1 - t) + 1
            p0 = polar(80, 80, R * 0.35, a - w)
            p1 = polar(80, 80, R, a)
            p2 = polar(80, 80, R * 0.35, a + w)
            rays.append(poly([p0, p1, p2], fill='#fff0a0', opacity=0.85 * fade))
        d.add(*rays)
        s = 14 + 26 * math.sin(min(1.0, t * 1.4) * math.pi / 2) * (1 - 0.4 * t)
        d.add(g(poly(star_points(80, 80, s, s * 0.45), fill=d.metal('gold'), stroke='#fffbe0', stroke_width=2,
                     stroke_linejoin='round'), opacity=f(min(1.0, 1.6 * fade)), filter=d.glow(3, '#ffd040', 0.9)))
        reg.add(f'burst_a_{i}', d, 1.6, 1.6, px=(144, 144))
    # b: sparkle ring
    for i in range(N):
        t = (i + 0.5) / N
        d = Doc(160, 160)
        fade = 1 - t
        R = 18 + 56 * t ** 0.8
        d.add(circle(80, 80, R, fill='none', stroke='#bff4ff', stroke_width=10 * fade + 1, opacity=0.7 * fade,
                     filter=d.blur(2.5, 0.6)))
        d.add(circle(80, 80, R, fill='none', stroke='#ffffff', stroke_width=3 * fade + 0.5, opacity=0.9 * fade))
        for k in range(8):
            a = k * 45 + 22.5 + 30 * t
            x, y = polar(80, 80, R, a)
            d.add(sparkle(x, y, 11 * (1 - 0.5 * t) + 2, '#ffffff', min(1.0, 1.5 * fade), rot=30 * t))
            x2, y2 = polar(80, 80, R * 0.7, a + 22.5)
            d.add(circle(x2, y2, 2.5 * fade + 0.5, fill='#a0f0ff', opacity=fade))
        if i < 2:
            d.add(circle(80, 80, 22 - 8 * i, fill=d.rad([(0, '#ffffff', 0.9), (1, '#a0f0ff', 0)])))
        reg.add(f'burst_b_{i}', d, 1.6, 1.6, px=(144, 144))
    # c: confetti with a white flash
    rnd = random.Random(7)
    pieces = [(rnd.uniform(0, 360), rnd.uniform(0.55, 1.0), rnd.choice(['#ff3a5a', '#ffd020', '#3ad0ff', '#7aff5a', '#ff70e0', '#ffffff']),
               rnd.uniform(0, 180), rnd.uniform(-400, 400), rnd.choice([0, 1])) for _ in range(26)]
    for i in range(N):
        t = (i + 0.5) / N
        d = Doc(160, 160)
        if i < 3:
            d.add(circle(80, 80, 30 + 30 * t, fill=d.rad([(0, '#ffffff', 0.95 * (1 - i / 3)), (0.6, '#fff0c0', 0.4 * (1 - i / 3)),
                                                           (1, '#ffffff', 0)])))
        for a, sp, col, r0, spin, shape in pieces:
            dist = 10 + 64 * sp * (1 - (1 - t) ** 2)
            x, y = polar(80, 80, dist, a)
            y += 14 * t * t  # a little gravity
            op = 1 if t < 0.6 else (1 - t) / 0.4
            rot = r0 + spin * t
            if shape == 0:
                piece = rect(-6.5, -3.2, 13, 6.4, fill=col)
            else:
                piece = circle(0, 0, 4, fill=col)
            d.add(g(piece, transform=f'translate({f(x)},{f(y)}) rotate({f(rot)}) scale(1,{f(0.4 + 0.6 * abs(math.cos(math.radians(rot * 2))))})',
                    opacity=f(op)))
        reg.add(f'burst_c_{i}', d, 1.6, 1.6, px=(144, 144))

    d = Doc(32, 32)
    d.add(circle(16, 16, 15, fill=d.rad([(0, '#fff6c0', 0.9), (0.4, '#ffc030', 0.45), (1, '#ff8000', 0)])))
    d.add(sparkle(16, 16, 15, '#ffffff'))
    d.add(circle(16, 16, 3, fill='#ffffff'))
    reg.add('spark', d, 0.25, 0.25, px=(40, 40))


PRAISE = [('praise_fantastic', 'Fantastic!', '#6a0a8a', '#ff50f0'),
          ('praise_amazing', 'Amazing!', '#8a0a1a', '#ff4a3a'),
          ('praise_excellent', 'Excellent!', '#0a5a2a', '#3aff8a'),
          ('praise_marvelous', 'Marvelous!', '#0a2a8a', '#3ac8ff')]


def praise(reg):
    for name, word, outline, glow in PRAISE:
        d = Doc(600, 160)
        size = 112 if len(word) < 10 else 104
        d.add(fancy_text(d, 300, 108, word, 'font-family="Lobster Two" font-weight="bold" font-style="italic"', size,
                         outline=outline, ow=size * 0.2, glow=glow, glow_blur=9))
        for (x, y, r) in ((60, 38, 16), (548, 46, 13), (520, 128, 9), (90, 132, 8)):
            d.add(sparkle(x, y, r, '#ffffff', 0.95))
        reg.add(name, d, 6, 1.6, px=(672, 180))


def objective_panel(reg):
    d = Doc(700, 360)
    d.add(framed_panel(d, 8, 22, 684, 330, 40, 'violet', rimw=16))
    # crest on the top edge
    d.add(path('M290,30 C310,10 330,4 350,4 C370,4 390,10 410,30 Z', fill='#5a3300'))
    d.add(path('M298,30 C316,14 334,9 350,9 C366,9 384,14 402,30 Z', fill=d.metal('gold')))
    d.add(gem_stud(d, 350, 24, 11))
    for x in (300, 400):
        d.add(circle(x, 30, 5, fill=d.metal('gold'), stroke='#5a3300', stroke_width=1.5))
    reg.add('objective_panel', d, 7, 3.6, ppu=100)


def ribbon(d, x, y, w, h, colour, fold):
    """A ribbon banner: centre plate, tails folded behind."""
    light, mid, dark = colour
    tail = h * 0.55
    ty = y + h * 0.28
    out = []
    for side in (-1, 1):
        if side < 0:
            tx0, tx1 = x - tail * 0.9, x + tail * 0.4
            pts_ = [(tx0, ty), (tx1, ty), (tx1, ty + h * 0.86), (tx0, ty + h * 0.86), (tx0 + tail * 0.35, ty + h * 0.43)]
            foldp = [(x, y + h), (x + tail * 0.4, ty + h * 0.86), (x + tail * 0.4, y + h * 0.96)]
        else:
            tx0, tx1 = x + w - tail * 0.4, x + w + tail * 0.9
            pts_ = [(tx0, ty), (tx1, ty), (tx1 - tail * 0.35, ty + h * 0.43), (tx1, ty + h * 0.86), (tx0, ty + h * 0.86)]
            foldp = [(x + w, y + h), (x + w - tail * 0.4, ty + h * 0.86), (x + w - tail * 0.4, y + h * 0.96)]
        out.append(poly(pts_, fill=dark, stroke=fold, stroke_width=3, stroke_linejoin='round'))
        out.append(poly(foldp, fill=fold))
    out.append(path(rrect_path(x, y, w, h, h * 0.12), fill=fold))
    out.append(path(rrect_path(x + 4, y + 4, w - 8, h - 8, h * 0.1), fill=d.lin([(0, light), (0.5, mid), (1, dark)])))
    out.append(path(rrect_path(x + 10, y + 10, w - 20, h - 20, h * 0.08), fill='none', stroke='#ffe07a',
                    stroke_width=2.5, stroke_dasharray='10 6', opacity=0.7))
    out.append(path(rrect_path(x + 6, y + 6, w - 12, h * 0.38, h * 0.1), fill=d.lin([(0, '#ffffff', 0.35), (1, '#ffffff', 0)])))
    return ''.join(out)


def banners(reg):
    d = Doc(800, 240)
    d.add(g(ribbon(d, 90, 60, 620, 150, ('#ff5a5a', '#c8101e', '#6a0010'), '#5a3300'), filter=d.shadow(0, 6, 5, 0.55)))
    d.add(path(rrect_path(90, 60, 620, 150, 18), fill='none', stroke=d.metal('gold'), stroke_width=6))
    d.add(fancy_text(d, 400, 163, 'LEVEL COMPLETE!', DISPLAY, 88, outline='#4a0008', ow=12, letter_spacing=2,
                     glow='#ffcc40', glow_blur=6))
    for k, (x, y, s) in enumerate(((330, 44, 30), (400, 32, 40), (470, 44, 30))):
        d.add(g(poly(star_points(x, y, s, s * 0.45), fill=d.metal('gold'), stroke='#5a3300', stroke_width=3,
                     stroke_linejoin='round'), filter=d.shadow(0, 2, 2, 0.5)))
    for (x, y, r) in ((90, 52, 16), (720, 70, 14), (150, 218, 10), (660, 222, 11)):
        d.add(sparkle(x, y, r))
    reg.add('banner_level_complete', d, 8, 2.4, ppu=100)

    d = Doc(800, 240)
    d.add(g(ribbon(d, 90, 60, 620, 150, ('#7a6a9a', '#46386a', '#201838'), '#2a2a30'), filter=d.shadow(0, 6, 5, 0.55)))
    d.add(path(rrect_path(90, 60, 620, 150, 18), fill='none', stroke=d.metal('silver'), stroke_width=6))
    d.add(fancy_text(d, 400, 165, 'LEVEL FAILED', DISPLAY, 100, outline='#141024', ow=12, letter_spacing=3,
                     fill_stops=[(0, '#ffffff'), (0.45, '#dfe4ec'), (0.6, '#9ea8b8'), (1, '#e0e6f0')], inner='#ffffff'))
    # a cracked chip at the top
    d.add(circle(400, 48, 30, fill='#2a2a30'))
    d.add(circle(400, 48, 26, fill=d.metal('grey')))
    d.add(path('M386,26 L398,44 L390,52 L404,70', fill='none', stroke='#2a2a30', stroke_width=4, stroke_linejoin='round'))
    reg.add('banner_level_failed', d, 8, 2.4, ppu=100)


def medal(d, cx, cy, r, metal):
    from artlib import METAL_DARK
    dark = METAL_DARK[metal]
    out = []
    # ribbon tails behind the coin
    rib = {'gold': ('#e01a3a', '#8a0018'), 'silver': ('#2a6ae0', '#0a2a80'), 'bronze': ('#2aa84a', '#0a5a20')}[metal]
    out.append(poly([(cx - r * 0.55, cy + r * 0.2), (cx - r * 0.15, cy + r * 0.4), (cx - r * 0.35, cy + r * 1.12),
                     (cx - r * 0.55, cy + r * 0.92), (cx - r * 0.78, cy + r * 1.05)], fill=rib[1]))
    out.append(poly([(cx + r * 0.55, cy + r * 0.2), (cx + r * 0.15, cy + r * 0.4), (cx + r * 0.35, cy + r * 1.12),
                     (cx + r * 0.55, cy + r * 0.92), (cx + r * 0.78, cy + r * 1.05)], fill=rib[0]))
    out.append(circle(cx, cy, r, fill=dark))
    out.append(circle(cx, cy, r * 0.95, fill=d.metal(metal)))
    # scalloped inner rim
    sc = []
    for i in range(28):
        x, y = polar(cx, cy, r * 0.8, i * 360 / 28)
        sc.append(circle(x, y, r * 0.05, fill=dark, opacity=0.35))
    out.extend(sc)
    out.append(circle(cx, cy, r * 0.7, fill=d.metal(metal, 0, 1, 0, 0)))
    out.append(circle(cx, cy, r * 0.7, fill='none', stroke=dark, stroke_width=r * 0.04, opacity=0.7))
    out.append(poly(star_points(cx, cy + r * 0.04, r * 0.48, r * 0.21), fill=dark, opacity=0.4))
    out.append(poly(star_points(cx, cy, r * 0.48, r * 0.21), fill=d.metal(metal), stroke=dark, stroke_width=r * 0.035,
                    stroke_linejoin='round'))
    out.append(path(f'M{f(cx - r * 0.78)},{f(cy - r * 0.05)} A{f(r * 0.8)},{f(r * 0.8)} 0 0 1 {f(cx + r * 0.1)},{f(cy - r * 0.79)}',
                    fill='none', stroke='#ffffff', stroke_width=r * 0.07, stroke_linecap='round', opacity=0.7))
    out.append(sparkle(cx + r * 0.5, cy - r * 0.55, r * 0.3))
    return ''.join(out)


def medals(reg):
    for metal in ('bronze', 'silver', 'gold'):
        d = Doc(160, 160)
        d.add(g(medal(d, 80, 70, 62, metal), filter=d.shadow(0, 3, 3, 0.5)))
        reg.add(f'medal_{metal}', d, 1.6, 1.6, px=(176, 176))


def success_screen(reg):
    d = Doc(800, 1050)
    d.add(framed_panel(d, 10, 70, 780, 970, 56, 'violet', rimw=20))
    # rays behind the header
    d.add(ellipse(400, 110, 330, 120, fill=d.rad([(0, '#ffd040', 0.45), (1, '#ffd040', 0)])))
    d.add(g(ribbon(d, 170, 40, 460, 120, ('#ff5a5a', '#c8101e', '#6a0010'), '#5a3300'), filter=d.shadow(0, 5, 4, 0.55)))
    d.add(path(rrect_path(170, 40, 460, 120, 14), fill='none', stroke=d.metal('gold'), stroke_width=5))
    d.add(fancy_text(d, 400, 132, 'SUCCESS', DISPLAY, 92, outline='#4a0008', ow=11, letter_spacing=5))
    # score area (left empty for the number)
    d.add(g(path(rrect_path(130, 230, 540, 150, 30), fill='#0e0218', fill_opacity=0.85),
            filter=d.inner_shadow(6, 0, 4, 0.9)))
    d.add(path(rrect_path(130, 230, 540, 150, 30), fill='none', stroke=d.metal('gold'), stroke_width=4))
    # three medal slots
    for x in (170, 400, 630):
        d.add(circle(x, 560, 104, fill=d.metal('gold')))
        d.add(circle(x, 560, 98, fill='#5a3300'))
        d.add(g(circle(x, 560, 94, fill=d.rad([(0, '#2a0a3a'), (1, '#0a0210')])), filter=d.inner_shadow(8, 0, 6, 0.9)))
        d.add(poly(star_points(x, 560, 50, 22), fill='#ffffff', opacity=0.06))
    # divider and button plinth
    d.add(rect(120, 718.5, 560, 3, fill=d.lin([(0, '#ffd040', 0), (0.5, '#ffe07a'), (1, '#ffd040', 0)], 0, 0, 1, 0)))
    d.add(gem_stud(d, 400, 720, 10))
    d.add(path(rrect_path(220, 850, 360, 140, 70), fill='#000', fill_opacity=0.25))
    for (x, y, r) in ((230, 70, 16), (580, 64, 14), (120, 220, 10), (690, 420, 11)):
        d.add(sparkle(x, y, r))
    reg.add('success_screen', d, 8, 10.5, ppu=80)


def nav_buttons(reg):
    from artlib import pill_button
    d = Doc(300, 110)
    d.add(pill_button(d, 4, 4, 292, 100, 'green', 'NEXT', size=70))
    reg.add('next_button', d, 3, 1.1, ppu=120)
    d = Doc(260, 100)
    d.add(pill_button(d, 4, 4, 252, 90, 'blue', 'MAP', size=64))
    reg.add('map_button', d, 2.6, 1, ppu=120)


def build(reg):
    level_background(reg)
    board_frame(reg)
    selector(reg)
    reel_window(reg)
    spin_button(reg, True)
    spin_button(reg, False)
    progress(reg)
    label_panel(reg)
    coins(reg)
    bursts(reg)
    praise(reg)
    objective_panel(reg)
    banners(reg)
    success_screen(reg)
    medals(reg)
    nav_buttons(reg)
