"""Bonus games: prize wheel, treasure hunt, dice board."""

import math
import random

from artlib import (DISPLAY, GOLD, Doc, bulb, catmull_point, circle, ellipse, f, fancy_text, framed_panel, g,
                    gem_stud, line, mix, path, pill_button, poly, polar, rect, rrect_path, smooth_closed, sparkle,
                    star_points, text)

# ------------------------------------------------------------------ wheel

WHEEL_VALUES = [2, 3, 2, 5, 2, 3, 2, 10]
SEGMENT_COLOURS = {2: ('#ff5a5a', '#d01024', '#7a0012'), 3: ('#5aa8ff', '#1c5ee0', '#0a2a7a'),
                   5: ('#6aff8a', '#14a84a', '#055a22'), 10: ('#d080ff', '#6a18b0', '#2a0650')}


def wheel_background(reg):
    d = Doc(400, 400)
    d.add(circle(200, 200, 200, fill=d.rad([(0, '#ffe090', 0.6), (0.2, '#ff9a40', 0.42), (0.5, '#8a1a90', 0.4),
                                           (0.8, '#3a0650', 0.25), (1, '#14021e', 0)])))
    rays = []
    for k in range(24):
        a = k * 15
        p1 = polar(200, 200, 190, a - 2.6)
        p2 = polar(200, 200, 190, a + 2.6)
        rays.append(poly([(200, 200), p1, p2], fill=d.rad([(0, '#fff0b0', 0.2), (1, '#fff0b0', 0)], 200, 200, 190,
                                                          user=True)))
    d.add(g(*rays))
    for (x, y, r) in ((80, 120, 8), (320, 90, 10), (330, 300, 7), (70, 290, 9), (200, 30, 6)):
        d.add(sparkle(x, y, r, '#fff6d0', 0.7))
    reg.add('wheel_background', d, 10, 10, px=(400, 400))


def wheel_face(reg):
    R = 300
    d = Doc(640, 640, -320, -320)
    d.add(g(circle(0, 8, 312, fill='#000'), filter=d.blur(7), opacity=0.6))
    # outer rim
    d.add(circle(0, 0, 314, fill='#4a2800'))
    d.add(circle(0, 0, 310, fill=d.lin(GOLD, 0, 0, 1, 1)))
    d.add(circle(0, 0, 282, fill=d.lin(GOLD, 1, 1, 0, 0)))
    d.add(circle(0, 0, 266, fill='#3a1e00'))
    segR = 262
    for i, v in enumerate(WHEEL_VALUES):
        light, mid, dark = SEGMENT_COLOURS[v]
        theta = 90 - 45 * i  # counter-clockwise from +x, y up
        a0, a1 = math.radians(theta - 22.5), math.radians(theta + 22.5)
        p0 = (segR * math.cos(a0), -segR * math.sin(a0))
        p1 = (segR * math.cos(a1), -segR * math.sin(a1))
        fill = d.rad([(0, dark), (0.45, mid), (0.85, light), (1, mid)], 0, 0, segR, user=True)
        d.add(path(f'M0,0 L{f(p0[0])},{f(p0[1])} A{segR},{segR} 0 0 0 {f(p1[0])},{f(p1[1])} Z', fill=fill))
        # label, upright when its segment is at the top
        size = 96 if v < 10 else 86
        num_fill = '#ffffff' if v != 10 else d.lin([(0, '#fffbe0'), (0.5, '#ffd040'), (1, '#e08a00')])

        def label(fill, stroke, sw, dy=0, opacity=None):
            from artlib import SANS, esc
            return (f'<text x="0" y="{-166 + dy}" text-anchor="middle" opacity="{opacity or 1}" fill="{fill}" '
                    f'stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" paint-order="stroke">'
                    f'<tspan {SANS} font-size="{size * 0.55:.0f}">x</tspan>'
                    f'<tspan {DISPLAY} font-size="{size}">{esc(str(v))}</tspan></text>')
        lab_el = label('#000', 'none', 0, 4, 0.35) + label(num_fill, dark, 9)
        d.add(g(lab_el, transform=f'rotate({45 * i})'))
        if v == 10:
            d.add(g(poly(star_points(0, -240, 13, 5.5), fill='#ffe07a', stroke='#5a3300', stroke_width=1.5),
                    transform=f'rotate({45 * i})'))
    # separators
    for i in range(8):
        theta = math.radians(90 - 45 * i + 22.5)
        x, y = segR * math.cos(theta), -segR * math.sin(theta)
        d.add(line(0, 0, x, y, stroke='#5a3300', stroke_width=7))
        d.add(line(0, 0, x, y, stroke=d.lin(GOLD), stroke_width=4))
        px, py = 288 * math.cos(theta), -288 * math.sin(theta)
        d.add(circle(px, py, 9, fill=d.metal('gold'), stroke='#5a3300', stroke_width=2))
    # bulbs between the pegs
    for i in range(8):
        theta = math.radians(90 - 45 * i)
        d.add(bulb(d, 296 * math.cos(theta), -296 * math.sin(theta), 8, True))
    # inner shade for depth
    d.add(circle(0, 0, segR, fill=d.rad([(0, '#000', 0), (0.8, '#000', 0), (1, '#000', 0.35)])))
    d.add(circle(0, 0, segR, fill='none', stroke='#ffe07a', stroke_width=3))
    # hub
    d.add(circle(0, 0, 64, fill='#4a2800'))
    d.add(circle(0, 0, 60, fill=d.metal('gold')))
    d.add(circle(0, 0, 46, fill=d.metal('gold', 0, 1, 0, 0)))
    d.add(poly(star_points(0, 0, 36, 15), fill=d.metal('gold'), stroke='#5a3300', stroke_width=2.5, stroke_linejoin='round'))
    d.add(gem_stud(d, 0, 0, 11))
    d.add(path('M-250,-90 A265,265 0 0 1 -90,-250', fill='none', stroke='#ffffff', stroke_width=10,
               stroke_linecap='round', opacity=0.2))
    reg.add('wheel_face', d, 6.4, 6.4, px=(704, 704), mode='d')


def wheel_pointer(reg):
    d = Doc(80, 110)
    shape = 'M40,106 L14,50 C6,34 14,6 40,6 C66,6 74,34 66,50 Z'
    d.add(g(path(shape, fill='#4a2800', stroke='#4a2800', stroke_width=6, stroke_linejoin='round'),
            path(shape, fill=d.lin(GOLD, 0, 0, 1, 0.3)), filter=d.shadow(0, 3, 2.5, 0.6)))
    d.add(path('M40,96 L22,52 C17,40 22,18 40,16', fill='none', stroke='#fffbe0', stroke_width=3, opacity=0.7,
               stroke_linecap='round'))
    d.add(gem_stud(d, 40, 36, 12))
    reg.add('wheel_pointer', d, 0.8, 1.1, px=(96, 132))


def swipe_arrow(reg):
    d = Doc(260, 90)
    pts = [(20, 70), (130, 22), (240, 70)]
    arc = 'M34,66 Q130,2 226,66'
    flt = d.glow(4, '#ffd040', 0.8, region=0.3)
    body = []
    body.append(path(arc, fill='none', stroke='#5a2a00', stroke_width=20, stroke_linecap='round'))
    body.append(path(arc, fill='none', stroke=d.lin([(0, '#fffbe0'), (1, '#ffc030')]), stroke_width=12,
                     stroke_linecap='round'))
    # arrow heads along the tangent at both ends
    for (tip, back) in (((14, 80), (44, 58)), ((246, 80), (216, 58))):
        dx, dy = tip[0] - back[0], tip[1] - back[1]
        L = math.hypot(dx, dy)
        ux, uy = dx / L, dy / L
        nx, ny = -uy, ux
        b = (tip[0] - ux * 34, tip[1] - uy * 34)
        head = [tip, (b[0] + nx * 20, b[1] + ny * 20), (b[0] - nx * 20, b[1] - ny * 20)]
        body.append(poly(head, fill='#5a2a00', stroke='#5a2a00', stroke_width=7, stroke_linejoin='round'))
        body.append(poly(head, fill=d.lin([(0, '#fffbe0'), (1, '#ffc030')])))
    d.add(g(*body, filter=flt))
    d.add(path('M60,50 Q130,12 200,50', fill='none', stroke='#ffffff', stroke_width=3, opacity=0.8,
               stroke_linecap='round'))
    reg.add('swipe_arrow', d, 2.6, 0.9, ppu=110)


# ------------------------------------------------------------ treasure hunt

def hunt_background(reg):
    d = Doc(512, 512)
    d.add(rect(0, 0, 512, 512, fill=d.rad([(0, '#6a3a1a'), (0.5, '#3a1a10'), (1, '#120606')], 0.5, 0.55, 0.7)))
    # rock walls
    rnd = random.Random(11)
    rocks = []
    for k in range(34):
        side = k % 3
        if side == 0:
            cx, cy = rnd.uniform(-20, 110), rnd.uniform(-20, 540)
        elif side == 1:
            cx, cy = rnd.uniform(400, 530), rnd.uniform(-20, 540)
        else:
            cx, cy = rnd.uniform(0, 512), rnd.uniform(-40, 80)
        r = rnd.uniform(40, 90)
        n = 9
        pp = []
        for j in range(n):
            a = j * 360 / n + rnd.uniform(-12, 12)
            pp.append(polar(cx, cy, r * rnd.uniform(0.75, 1.1), a))
        shade = rnd.uniform(0, 1)
        rocks.append(path(smooth_closed(pp, 0.8), fill=mix('#2a140c', '#5a3420', shade), stroke='#120604',
                          stroke_width=3))
        rocks.append(path(smooth_closed([(x - (x - cx) * 0.5, y - (y - cy) * 0.5 - r * 0.15) for x, y in pp], 0.8),
                          fill='#ffffff', opacity=0.04))
    d.add(g(*rocks))
    d.add(rect(0, 0, 512, 512, fill='#000', filter=d.noise(0.04, 4, 5, 0.3, '#000')))
    # warm light in the middle
    d.add(ellipse(256, 290, 230, 220, fill=d.rad([(0, '#ffc060', 0.45), (0.5, '#ff8020', 0.18), (1, '#ff8020', 0)])))
    # gold heaps at the bottom
    heap = []
    for (hx, hy, hw) in ((90, 500, 140), (420, 505, 150), (256, 530, 190)):
        heap.append(ellipse(hx, hy, hw, hw * 0.45, fill=d.rad([(0, '#ffe070'), (0.6, '#d09010'), (1, '#6a4000')],
                                                                0.5, 0.3, 0.6)))
        for j in range(26):
            a = rnd.uniform(180, 360)
            rr = rnd.uniform(0, 1) ** 0.5
            x, y = hx + math.cos(math.radians(a)) * hw * rr * 0.9, hy + math.sin(math.radians(a)) * hw * 0.42 * rr
            heap.append(ellipse(x, y, 9, 5, fill='#ffd84a', stroke='#8a5a00', stroke_width=1.5))
    d.add(g(*heap))
    for (x, y, r) in ((80, 440, 10), (300, 470, 12), (430, 450, 9), (200, 480, 7)):
        d.add(sparkle(x, y, r, '#fffbe0'))
    # torches
    for tx in (70, 442):
        d.add(rect(tx - 6, 170, 12, 60, 3, fill='#3a200c', stroke='#120604', stroke_width=2))
        d.add(rect(tx - 10, 160, 20, 14, 3, fill='#8a6a3a'))
        d.add(ellipse(tx, 130, 60, 70, fill=d.rad([(0, '#ffd060', 0.5), (1, '#ff8000', 0)])))
        d.add(path(f'M{tx},{100} C{tx + 16},{126} {tx + 14},{158} {tx},{162} C{tx - 14},{158} {tx - 16},{126} {tx},{100} Z',
                   fill=d.lin([(0, '#fff6a0'), (0.5, '#ffa020'), (1, '#e04000')])))
        d.add(path(f'M{tx},{122} C{tx + 8},{138} {tx + 7},{154} {tx},{158} C{tx - 7},{154} {tx - 8},{138} {tx},{122} Z',
                   fill='#fffbe0'))
    d.add(rect(0, 0, 512, 512, fill=d.rad([(0, '#000', 0), (0.65, '#000', 0.1), (1, '#000', 0.65)], 0.5, 0.5, 0.72)))
    reg.add('hunt_background', d, 10, 10, px=(512, 512), mode='d')


def chest(d, frame):
    """frame None = closed; 0..3 opening."""
    wood = d.lin([(0, '#c0682a'), (0.5, '#8a4418'), (1, '#4a200a')])
    wood_lid = d.lin([(0, '#d8803a'), (0.6, '#9a4e1c'), (1, '#5a280c')])
    out = []
    out.append(ellipse(80, 146, 66, 10, fill='#000', opacity=0.45))
    open_amt = {None: 0, 0: 0.15, 1: 0.45, 2: 0.75, 3: 1.0}[frame]
    # glow behind everything when open
    if open_amt > 0.3:
        out.append(circle(80, 70, 40 + 50 * open_amt, fill=d.rad([(0, '#fff6c0', 0.8 * open_amt), (0.5, '#ffc030', 0.4 * open_amt),
                                                               (1, '#ff9000', 0)])))
        if frame == 3:
            for k in range(12):
                a = -180 + k * 15 + 7.5
                p1 = polar(80, 76, 80, a - 3)
                p2 = polar(80, 76, 80, a + 3)
                out.append(poly([(80, 76), p1, p2], fill='#fff6c0', opacity=0.35))
    # body
    out.append(path(rrect_path(18, 80, 124, 62, 6), fill='#2a1004'))
    out.append(path(rrect_path(21, 83, 118, 56, 4), fill=wood))
    for y in (97, 111, 125):
        out.append(line(22, y, 138, y, stroke='#3a1806', stroke_width=1.6, opacity=0.7))
    for x in (38, 122):
        out.append(rect(x - 6, 82, 12, 58, fill=d.lin(GOLD, 0, 0, 1, 0), stroke='#5a3300', stroke_width=1.5))
    out.append(rect(19, 82, 122, 7, fill=d.lin(GOLD), stroke='#5a3300', stroke_width=1.5))
    out.append(rect(19, 134, 122, 7, fill=d.lin(GOLD), stroke='#5a3300', stroke_width=1.5))
    # opening (top face of the box) when the lid lifts
    if open_amt > 0:
        out.append(path('M22,84 L30,70 H130 L138,84 Z', fill='#1a0602'))
        out.append(path('M26,84 L32,73 H128 L134,84 Z', fill=d.lin([(0, '#ffd040', 0.9 * open_amt), (1, '#ff9000', 0.5 * open_amt)])))
        if open_amt >= 0.45:
            rnd = random.Random(3)
            for j in range(16):
                x = rnd.uniform(36, 124)
                y = rnd.uniform(70, 82) - 8 * open_amt
                out.append(ellipse(x, y, 8, 4.5, fill='#ffd84a', stroke='#8a5a00', stroke_width=1.2))
            out.append(circle(62, 64 - 6 * open_amt, 7, fill='#ff2a5a', stroke='#5a0018', stroke_width=1.5))
            out.append(poly([(100, 54 - 8 * open_amt), (108, 62 - 8 * open_amt), (100, 72 - 8 * open_amt), (92, 62 - 8 * open_amt)],
                            fill='#3ae0ff', stroke='#044a66', stroke_width=1.5))
    # lid
    lid = 'M18,84 V62 C18,42 44,36 80,36 C116,36 142,42 142,62 V84 Z'
    if frame is None:
        out.append(path(lid, fill='#2a1004'))
        out.append(path('M21,82 V62 C21,45 46,39 80,39 C114,39 139,45 139,62 V82 Z', fill=wood_lid))
        out.append(path('M28,56 C36,46 60,43 80,43', fill='none', stroke='#ffffff', stroke_width=3, opacity=0.25,
                        stroke_linecap='round'))
        for x in (38, 122):
            out.append(path(f'M{x - 6},82 V50 C{x - 6},46 {x + 6},44 {x + 6},46 V82 Z' if x < 80 else
                            f'M{x - 6},82 V46 C{x - 6},44 {x + 6},46 {x + 6},50 V82 Z',
                            fill=d.lin(GOLD, 0, 0, 1, 0), stroke='#5a3300', stroke_width=1.5))
        out.append(rect(19, 76, 122, 8, fill=d.lin(GOLD), stroke='#5a3300', stroke_width=1.5))
    elif frame <= 2:
        lift = [8, 20, 30][frame]
        k = [1.0, 0.7, 0.38][frame]
        bottom = 84 - lift
        tr = f'translate(0,{f(bottom)}) scale(1,{f(k)}) translate(0,-84)'
        lid_g = [path(lid, fill='#2a1004'),
                 path('M21,82 V62 C21,45 46,39 80,39 C114,39 139,45 139,62 V82 Z', fill=wood_lid),
                 rect(19, 76, 122, 8, fill=d.lin(GOLD), stroke='#5a3300', stroke_width=1.5)]
        for x in (38, 122):
            lid_g.append(rect(x - 6, 44, 12, 38, fill=d.lin(GOLD, 0, 0, 1, 0), stroke='#5a3300', stroke_width=1.5))
        out.append(g(*lid_g, transform=tr))
        if frame == 0:
            out.append(rect(30, bottom, 100, lift, fill=d.lin([(0, '#fff6c0', 0.9), (1, '#ffb000', 0.6)])))
    else:
        # wide open: the lid's inside stands up behind the opening
        inner = 'M22,70 V40 C22,20 46,12 80,12 C114,12 138,20 138,40 V70 Z'
        out.append(path(inner, fill='#2a1004'))
        out.append(path('M26,70 V41 C26,24 48,16 80,16 C112,16 134,24 134,41 V70 Z',
                        fill=d.lin([(0, '#a01030'), (1, '#4a0414')])))
        out.append(rect(22, 64, 116, 7, fill=d.lin(GOLD), stroke='#5a3300', stroke_width=1.5))
        # treasure on top again (in front of the lid inside)
        rnd = random.Random(5)
        out.append(ellipse(80, 76, 54, 12, fill=d.rad([(0, '#fff0a0'), (1, '#d09010')])))
        for j in range(18):
            x = rnd.uniform(34, 126)
            y = rnd.uniform(66, 80)
            out.append(ellipse(x, y, 8, 4.5, fill='#ffd84a', stroke='#8a5a00', stroke_width=1.2))
        out.append(circle(58, 66, 7, fill='#ff2a5a', stroke='#5a0018', stroke_width=1.5))
        out.append(poly([(104, 56), (112, 64), (104, 74), (96, 64)], fill='#3ae0ff', stroke='#044a66', stroke_width=1.5))
        for (x, y, r) in ((40, 40, 10), (124, 34, 12), (80, 28, 8)):
            out.append(sparkle(x, y, r))
    # lock plate (on the body front)
    out.append(path(rrect_path(70, 84, 20, 24, 4), fill=d.metal('gold'), stroke='#5a3300', stroke_width=1.5))
    out.append(circle(80, 93, 3.5, fill='#2a1004'))
    out.append(rect(78.5, 94, 3, 8, fill='#2a1004'))
    return ''.join(out)


SCALE_CHEST = 'translate(80,88) scale(1.1) translate(-80,-90)'


def chests(reg):
    d = Doc(160, 160)
    d.add(g(chest(d, None), transform=SCALE_CHEST))
    reg.add('chest_closed', d, 1.6, 1.6, px=(176, 176))
    for i in range(4):
        d = Doc(160, 160)
        d.add(g(chest(d, i), transform=SCALE_CHEST))
        reg.add(f'chest_open_{i}', d, 1.6, 1.6, px=(176, 176))


# ------------------------------------------------------------------ dice

DICE_SPACES = [(0.92, -3.81), (-1.77, -3.45), (-3.57, -1.48), (-3.12, 1.0), (-1.74, 2.68), (0.42, 3.91),
               (2.85, 2.61), (3.58, -1.35), (1.81, -3.37)]
DICE_VALUES = [1, 2, 1, 3, 2, 5, 1, 2, 3]
VALUE_COLOURS = {1: ('#7ac8ff', '#1a6ad0', '#0a2a70'), 2: ('#8aff8a', '#1aa83a', '#065a18'),
                 3: ('#e0a0ff', '#8a2ad0', '#3a0a6a'), 5: ('#ff9a8a', '#e0142a', '#6a0010')}


def dice_backdrop(reg):
    d = Doc(60, 100)
    d.add(rect(0, 0, 60, 100, fill=d.rad([(0, '#0a0414', 0.62), (1, '#050208', 0.85)], 0.5, 0.5, 0.7)))
    reg.add('dice_backdrop', d, 12, 20, px=(60, 100))


def dice_background(reg):
    d = Doc(950, 1000)
    d.add(framed_panel(d, 6, 6, 938, 988, 60, 'felt', rimw=22))
    # felt pattern: faint diamonds
    pat = []
    for iy in range(0, 22):
        for ix in range(0, 20):
            cx = 60 + ix * 46 + (23 if iy % 2 else 0)
            cy = 60 + iy * 42
            if 40 < cx < 910 and 40 < cy < 960:
                pat.append(poly([(cx, cy - 6), (cx + 4, cy), (cx, cy + 6), (cx - 4, cy)], fill='#ffffff', opacity=0.05))
    d.add(g(*pat))
    d.add(rect(40, 40, 870, 920, 40, fill=d.rad([(0, '#000', 0), (0.7, '#000', 0), (1, '#000', 0.35)])))
    reg.add('dice_background', d, 9.5, 10, ppu=64)


def dice_board(reg):
    d = Doc(860, 940, -430, -470)
    P = [(x * 100, -y * 100) for x, y in DICE_SPACES]
    track = smooth_closed(P, 0.55)
    d.add(g(path(track, fill='none', stroke='#000', stroke_width=76, stroke_linejoin='round'), filter=d.blur(6),
            opacity=0.5, transform='translate(0,8)'))
    d.add(path(track, fill='none', stroke='#3a1e00', stroke_width=72))
    d.add(path(track, fill='none', stroke=d.lin(GOLD, 0, 0, 1, 1), stroke_width=64))
    d.add(path(track, fill='none', stroke='#3a1e00', stroke_width=50))
    d.add(path(track, fill='none', stroke=d.lin([(0, '#b01030'), (1, '#5a0414')], 0, 0, 1, 1), stroke_width=46))
    d.add(path(track, fill='none', stroke='#ffd870', stroke_width=2, stroke_dasharray='3 14', opacity=0.7))
    # direction chevrons between spaces
    for i in range(9):
        for frac in (0.38, 0.62) if i not in (8,) else (0.5,):
            x, y, dx, dy = catmull_point(P, i + frac, tension=0.55)
            L = math.hypot(dx, dy) or 1
            ux, uy = dx / L, dy / L
            nx, ny = -uy, ux
            tip = (x + ux * 13, y + uy * 13)
            b1 = (x - ux * 9 + nx * 15, y - uy * 9 + ny * 15)
            m = (x - ux * 1, y - uy * 1)
            b2 = (x - ux * 9 - nx * 15, y - uy * 9 - ny * 15)
            d.add(poly([tip, b1, m, b2], fill='#fff0b0', stroke='#5a2a00', stroke_width=2, stroke_linejoin='round'))
    # centre title
    d.add(ellipse(0, 10, 250, 160, fill=d.rad([(0, '#ffe070', 0.3), (1, '#ffe070', 0)])))
    d.add(fancy_text(d, 0, -10, 'FREE', DISPLAY, 150, outline='#3a0a00', ow=16, letter_spacing=6, glow='#ffb020',
                     glow_blur=8))
    d.add(fancy_text(d, 0, 120, 'SPINS', DISPLAY, 150, outline='#3a0a00', ow=16, letter_spacing=6, glow='#ffb020',
                     glow_blur=8))
    # spaces
    for k, ((x, y), v) in enumerate(zip(P, DICE_VALUES)):
        light, mid, dark = VALUE_COLOURS[v]
        d.add(g(circle(x, y, 50, fill='#3a1e00'), filter=d.shadow(0, 5, 4, 0.6)))
        d.add(circle(x, y, 47, fill=d.lin(GOLD, 0, 0, 1, 1)))
        d.add(circle(x, y, 39, fill='#3a1e00'))
        d.add(circle(x, y, 37, fill=d.rad([(0, light), (0.55, mid), (1, dark)], 0.4, 0.3, 0.8)))
        d.add(ellipse(x, y - 18, 26, 14, fill='#ffffff', opacity=0.3))
        d.add(text(x, y + 22 + 3, str(v), DISPLAY, 62, fill='#000', opacity=0.35))
        d.add(text(x, y + 22, str(v), DISPLAY, 62, fill='#ffffff', stroke=dark, stroke_width=7, stroke_linejoin='round',
                   paint_order='stroke'))
    reg.add('dice_board', d, 8.6, 9.4, ppu=100)


def dice_marker(reg):
    d = Doc(80, 80)
    body = [circle(40, 40, 36, fill='#5a0008'), circle(40, 40, 34, fill=d.lin([(0, '#ff5a5a'), (1, '#a00818')]))]
    for k in range(8):
        a = k * 45
        p = [polar(40, 40, 34, a - 9), polar(40, 40, 34, a + 9), polar(40, 40, 25, a + 11), polar(40, 40, 25, a - 11)]
        body.append(poly(p, fill='#ffffff'))
    body += [circle(40, 40, 24, fill='#5a0008'), circle(40, 40, 22, fill=d.lin([(0, '#ff6a6a'), (1, '#b00818')])),
             circle(40, 40, 19, fill='none', stroke='#ffffff', stroke_width=1.5, stroke_dasharray='3 3'),
             poly(star_points(40, 40, 14, 6), fill=d.metal('gold'), stroke='#5a3300', stroke_width=1.5,
                  stroke_linejoin='round'),
             path('M14,30 A28,28 0 0 1 34,12', fill='none', stroke='#ffffff', stroke_width=3, opacity=0.5,
                  stroke_linecap='round')]
    d.add(g(*body, filter=d.shadow(0, 3, 2.5, 0.6)))
    reg.add('dice_marker', d, 0.8, 0.8, px=(96, 96))


def roll_buttons(reg):
    d = Doc(260, 110)
    d.add(pill_button(d, 4, 6, 252, 96, 'orange', 'ROLL', size=68))
    reg.add('roll_button_ready', d, 2.6, 1.1, ppu=120)
    d = Doc(260, 110)
    d.add(g(pill_button(d, 4, 6, 252, 96, 'grey', 'ROLL', size=68, rim='grey', text_fill='#c8c8cc'), opacity=0.9))
    reg.add('roll_button_spent', d, 2.6, 1.1, ppu=120)


PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)], 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
        5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def die_face(reg):
    for v in range(1, 7):
        d = Doc(150, 150)
        body = [path(rrect_path(8, 8, 134, 134, 26), fill='#6a5a6a'),
                path(rrect_path(10, 10, 130, 130, 24), fill=d.rad([(0, '#ffffff'), (0.7, '#f2eee8'), (1, '#c8c0c8')],
                                                                  0.4, 0.35, 0.8)),
                path(rrect_path(18, 14, 114, 50, 18), fill=d.lin([(0, '#ffffff', 0.9), (1, '#ffffff', 0)]))]
        for (u, w) in PIPS[v]:
            cx, cy = 75 + u * 34, 75 + w * 34
            r = 22 if v == 1 else 12.5
            col = ('#ff4a5a', '#c0001a', '#5a0008') if v == 1 else ('#5a4a6a', '#1a1024', '#000000')
            body.append(circle(cx, cy + 1.5, r, fill='#ffffff'))
            body.append(circle(cx, cy, r, fill=d.rad([(0, col[0]), (0.6, col[1]), (1, col[2])], 0.35, 0.3, 0.8)))
        d.add(g(*body, filter=d.shadow(0, 4, 3.5, 0.55)))
        reg.add(f'die_face_{v}', d, 1.5, 1.5, px=(176, 176))


def _rot(v, ax, ay, az):
    """Tumble: turn by ax about a fixed diagonal axis, then tilt by ay, az so a corner faces the viewer."""
    k = (0.6, 0.75, 0.28)
    n = math.sqrt(sum(c * c for c in k))
    k = tuple(c / n for c in k)
    c, s_ = math.cos(ax), math.sin(ax)
    dot = sum(k[i] * v[i] for i in range(3))
    cr = (k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0])
    x, y, z = (v[i] * c + cr[i] * s_ + k[i] * dot * (1 - c) for i in range(3))
    ca, sa = math.cos(ay), math.sin(ay)
    y, z = y * ca - z * sa, y * sa + z * ca
    cb, sb = math.cos(az), math.sin(az)
    x, z = x * cb + z * sb, -x * sb + z * cb
    return (x, y, z)


def die_3d(d, ax, ay, az, size=30, cx=40, cy=40):
    # faces: normal, u axis, v axis, value (opposite faces add up to seven)
    faces = [((0, 0, 1), (1, 0, 0), (0, 1, 0), 1), ((0, 0, -1), (-1, 0, 0), (0, 1, 0), 6),
             ((1, 0, 0), (0, 0, -1), (0, 1, 0), 3), ((-1, 0, 0), (0, 0, 1), (0, 1, 0), 4),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1), 2), ((0, -1, 0), (1, 0, 0), (0, 0, 1), 5)]
    light = (-0.4, 0.6, 0.7)
    L = math.sqrt(sum(c * c for c in light))
    light = tuple(c / L for c in light)
    out = []

    def proj(p):
        return (cx + p[0] * size, cy - p[1] * size)

    for n, u, v, val in faces:
        nr = _rot(n, ax, ay, az)
        if nr[2] <= 0.02:
            continue
        ur, vr = _rot(u, ax, ay, az), _rot(v, ax, ay, az)
        corners = []
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            corners.append(proj((nr[0] + ur[0] * su + vr[0] * sv, nr[1] + ur[1] * su + vr[1] * sv,
                                 nr[2] + ur[2] * su + vr[2] * sv)))
        lum = max(0.0, sum(nr[k] * light[k] for k in range(3)))
        shade = mix('#a89aa8', '#ffffff', min(1.0, 0.35 + 0.75 * lum))
        out.append(poly(corners, fill=shade, stroke='#4a3a4a', stroke_width=size * 0.08, stroke_linejoin='round'))
        for (pu, pv) in PIPS[val]:
            r = 0.42 if val == 1 else 0.24
            ring = []
            for j in range(12):
                a = j * math.pi / 6
                su = pu * 0.5 + r * math.cos(a)
                sv = -pv * 0.5 + r * math.sin(a)
                ring.append(proj((nr[0] + ur[0] * su + vr[0] * sv, nr[1] + ur[1] * su + vr[1] * sv,
                                  nr[2] + ur[2] * su + vr[2] * sv)))
            out.append(poly(ring, fill='#d0001a' if val == 1 else '#1a1024', stroke_linejoin='round'))
    return ''.join(out)


def die_roll(reg):
    for i in range(6):
        d = Doc(80, 80)
        d.add(g(die_3d(d, math.radians(i * 60 + 10), 0.45, -0.55, size=19), filter=d.shadow(0, 3, 2.5, 0.5)))
        reg.add(f'die_roll_{i}', d, 0.6, 0.6, px=(80, 80))


def build(reg):
    wheel_background(reg)
    wheel_face(reg)
    wheel_pointer(reg)
    swipe_arrow(reg)
    hunt_background(reg)
    chests(reg)
    dice_backdrop(reg)
    dice_background(reg)
    dice_board(reg)
    dice_marker(reg)
    roll_buttons(reg)
    die_roll(reg)
    die_face(reg)
