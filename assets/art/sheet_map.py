"""Title screen, level map, level description and the app icon."""

import math
import random

from artlib import (DISPLAY, GOLD, Doc, bulb, circle, coin, ellipse, f, fancy_text, framed_panel, g, line, mix, path,
                    pill_button, poly, polar, rect, rrect_path, smooth_closed, smooth_open, sparkle, star_points)
from symbols import bell, gem, seven
from sheet_level import ribbon

# Level spots on the map in world units (y up). The first two are where the level scene's
# markers stand; the rest continue the road for later levels.
MAP_SPOTS = [(-2.45, -4.01), (-0.89, -3.86), (0.55, -3.15), (1.25, -1.85), (0.45, -0.75), (-1.0, -0.3),
             (-2.2, 0.65), (-1.75, 2.0), (-0.25, 2.6), (1.35, 2.35), (2.6, 3.35), (2.1, 4.8)]


def title_background(reg):
    d = Doc(512, 512)
    d.add(rect(0, 0, 512, 512, fill=d.rad([(0, '#c0204a'), (0.35, '#7a0c48'), (0.7, '#3a0640'), (1, '#14021e')],
                                          0.5, 0.4, 0.8)))
    rays = []
    for k in range(32):
        a = k * 360 / 32
        rays.append(poly([(256, 205), polar(256, 205, 520, a - 3.5), polar(256, 205, 520, a + 3.5)],
                         fill=d.rad([(0, '#ffd080', 0.22), (1, '#ffd080', 0)], 256, 205, 420, user=True)))
    d.add(g(*rays))
    rnd = random.Random(21)
    bokeh = []
    for _ in range(40):
        x, y, r = rnd.uniform(0, 512), rnd.uniform(0, 512), rnd.uniform(4, 22)
        col = rnd.choice(['#ffd060', '#ff70b0', '#ffffff', '#a070ff'])
        bokeh.append(circle(x, y, r, fill=d.rad([(0, col, 0.25), (0.8, col, 0.12), (1, col, 0)])))
    d.add(g(*bokeh))
    for _ in range(14):
        d.add(sparkle(rnd.uniform(20, 492), rnd.uniform(20, 492), rnd.uniform(4, 9), '#fff6d0', 0.7))
    d.add(rect(0, 0, 512, 512, fill=d.rad([(0, '#000', 0), (0.6, '#000', 0.05), (1, '#000', 0.6)], 0.5, 0.5, 0.72)))
    reg.add('title_background', d, 24, 24, px=(512, 512))


def title_logo(reg):
    d = Doc(800, 400)
    # marquee plate
    d.add(ellipse(400, 250, 380, 150, fill=d.rad([(0, '#ffd040', 0.45), (1, '#ffd040', 0)])))
    plate = rrect_path(40, 160, 720, 190, 60)
    d.add(g(path(plate, fill='#3a1e00'), filter=d.shadow(0, 8, 6, 0.6)))
    d.add(path(rrect_path(44, 164, 712, 182, 56), fill=d.lin(GOLD)))
    d.add(path(rrect_path(60, 180, 680, 150, 42), fill='#3a1e00'))
    d.add(path(rrect_path(64, 184, 672, 142, 38), fill=d.lin([(0, '#e0203a'), (0.5, '#a00820'), (1, '#4a0010')])))
    for i in range(22):
        x = 80 + i * 30.5
        d.add(bulb(d, x, 172, 5, i % 2 == 0))
        d.add(bulb(d, x, 338, 5, i % 2 == 1))
    # three reels on top
    d.add(g(path(rrect_path(190, 10, 420, 170, 30), fill='#3a1e00'), filter=d.shadow(0, 6, 5, 0.6)))
    d.add(path(rrect_path(194, 14, 412, 162, 27), fill=d.lin(GOLD)))
    d.add(path(rrect_path(208, 28, 384, 134, 16), fill='#1a0a22'))
    for k, sym in enumerate((seven, bell, gem)):
        x = 214 + k * 126
        d.add(rect(x, 32, 120, 126, 10, fill=d.lin([(0, '#b8b0c0'), (0.2, '#ffffff'), (0.8, '#ffffff'), (1, '#a8a0b0')])))
        d.add(g(sym(d), transform=f'translate({x + 14},{38}) scale(0.92)', filter=d.shadow(1, 2, 1.5, 0.4)))
    d.add(rect(208, 28, 384, 134, 16, fill=d.lin([(0, '#000', 0.45), (0.22, '#000', 0), (0.78, '#000', 0), (1, '#000', 0.45)])))
    d.add(rect(212, 40, 376, 18, 8, fill='#ffffff', opacity=0.25))
    for x in (334, 466):
        d.add(rect(x - 3, 28, 6, 134, fill=d.lin(GOLD, 0, 0, 1, 0)))
    # lever
    d.add(rect(612, 70, 26, 60, 6, fill=d.lin(GOLD, 0, 0, 1, 0), stroke='#3a1e00', stroke_width=3))
    d.add(rect(636, -2, 10, 96, 5, fill=d.lin([(0, '#9098a8'), (0.5, '#ffffff'), (1, '#6a7080')], 0, 0, 1, 0),
               stroke='#2a2a30', stroke_width=2))
    d.add(circle(641, 10, 22, fill=d.rad([(0, '#ff9a9a'), (0.5, '#e01020'), (1, '#6a0008')], 0.4, 0.35, 0.7),
                 stroke='#3a0004', stroke_width=3))
    d.add(circle(634, 3, 6, fill='#ffffff', opacity=0.7))
    # the name
    d.add(fancy_text(d, 400, 312, 'REELMATCH', DISPLAY, 150, outline='#3a0008', ow=18, letter_spacing=6,
                     glow='#ffc030', glow_blur=9))
    for (x, y, r) in ((60, 150, 22), (742, 160, 18), (160, 40, 14), (700, 366, 14), (100, 360, 12), (580, 8, 10)):
        d.add(sparkle(x, y, r))
    reg.add('title_logo', d, 8, 4, ppu=110)


def play_buttons(reg):
    d = Doc(360, 150)
    d.add(pill_button(d, 6, 8, 348, 134, 'green', 'PLAY', size=96))
    reg.add('play_button', d, 3.6, 1.5, ppu=120)
    d = Doc(300, 110)
    d.add(pill_button(d, 4, 4, 292, 100, 'green', 'PLAY', size=70))
    reg.add('desc_play_button', d, 3, 1.1, ppu=120)


def palm(cx, cy, s, rnd, lean=None):
    lean = rnd.uniform(-0.5, 0.5) if lean is None else lean
    top = (cx + lean * 40 * s, cy - 70 * s)
    out = [ellipse(cx + 6 * s, cy + 2 * s, 26 * s, 8 * s, fill='#000', opacity=0.18),
           path(f'M{f(cx - 4 * s)},{f(cy)} Q{f(cx + lean * 10 * s)},{f(cy - 40 * s)} {f(top[0])},{f(top[1])} '
                f'L{f(top[0] + 5 * s)},{f(top[1] + 2 * s)} Q{f(cx + lean * 10 * s + 8 * s)},{f(cy - 40 * s)} {f(cx + 5 * s)},{f(cy)} Z',
                fill='#8a5a2a', stroke='#4a2a10', stroke_width=1.5 * s)]
    for k in range(6):
        a = -180 + k * 36 + rnd.uniform(-8, 8)
        ex, ey = polar(top[0], top[1], 42 * s, a + 10)
        mx, my = polar(top[0], top[1], 26 * s, a - 8)
        out.append(path(f'M{f(top[0])},{f(top[1])} Q{f(mx)},{f(my - 10 * s)} {f(ex)},{f(ey + 12 * s)} '
                        f'Q{f(mx + 4 * s)},{f(my + 4 * s)} {f(top[0])},{f(top[1])} Z',
                        fill=rnd.choice(['#2a9a3a', '#3ab048', '#1e8a30']), stroke='#0e4a18', stroke_width=1.2 * s))
    out.append(circle(top[0], top[1] + 3 * s, 5 * s, fill='#6a4a1a'))
    return ''.join(out)


def building(d, cx, cy, s, roof='#d0102a', dome=True):
    out = [ellipse(cx, cy + 4 * s, 60 * s, 14 * s, fill='#000', opacity=0.2),
           rect(cx - 46 * s, cy - 60 * s, 92 * s, 62 * s, 4 * s, fill=d.lin([(0, '#fff4e0'), (1, '#d8c0a0')]),
                stroke='#6a4a2a', stroke_width=2 * s)]
    for k in range(4):
        x = cx - 36 * s + k * 24 * s
        out.append(rect(x, cy - 46 * s, 12 * s, 20 * s, 6 * s, fill='#ffd860', stroke='#6a4a2a', stroke_width=1.2 * s))
    out.append(rect(cx - 10 * s, cy - 22 * s, 20 * s, 24 * s, 10 * s, fill='#7a1020'))
    out.append(poly([(cx - 54 * s, cy - 58 * s), (cx + 54 * s, cy - 58 * s), (cx + 44 * s, cy - 72 * s), (cx - 44 * s, cy - 72 * s)],
                    fill=roof, stroke='#4a0010', stroke_width=2 * s))
    if dome:
        out.append(path(f'M{f(cx - 30 * s)},{f(cy - 72 * s)} C{f(cx - 30 * s)},{f(cy - 112 * s)} {f(cx + 30 * s)},{f(cy - 112 * s)} '
                        f'{f(cx + 30 * s)},{f(cy - 72 * s)} Z', fill=d.lin(GOLD, 0, 0, 1, 0.3), stroke='#5a3300',
                        stroke_width=2 * s))
        out.append(line(cx, cy - 102 * s, cx, cy - 122 * s, stroke='#5a3300', stroke_width=2.5 * s))
        out.append(poly(star_points(cx, cy - 124 * s, 8 * s, 3.5 * s), fill='#ffe07a', stroke='#5a3300', stroke_width=1 * s))
    return ''.join(out)


def bush(cx, cy, s, rnd):
    out = [ellipse(cx, cy + 8 * s, 34 * s, 10 * s, fill='#000', opacity=0.15)]
    for k in range(5):
        x = cx + rnd.uniform(-20, 20) * s
        y = cy + rnd.uniform(-10, 4) * s
        r = rnd.uniform(12, 18) * s
        out.append(circle(x, y, r, fill=rnd.choice(['#2a8a34', '#3aa040', '#24803a']), stroke='#14501e',
                          stroke_width=1.5 * s))
    for k in range(3):
        out.append(circle(cx + rnd.uniform(-18, 18) * s, cy + rnd.uniform(-14, 0) * s, 3 * s,
                          fill=rnd.choice(['#ff5a7a', '#ffe04a', '#ffffff'])))
    return ''.join(out)


def giant_die(d, cx, cy, s, rot=12):
    from sheet_bonus import PIPS
    out = [ellipse(cx + 6 * s, cy + 40 * s, 52 * s, 14 * s, fill='#000', opacity=0.22)]
    body = [rect(-40, -40, 80, 80, 16, fill='#fbf6ee', stroke='#6a5a6a', stroke_width=4),
            rect(-34, -36, 68, 26, 12, fill='#ffffff', opacity=0.7)]
    for (u, w) in PIPS[5]:
        body.append(circle(u * 22, w * 22, 8, fill='#d0102a' if (u, w) == (0, 0) else '#1a1024'))
    out.append(g(*body, transform=f'translate({f(cx)},{f(cy)}) scale({f(s)}) rotate({rot})'))
    return ''.join(out)


def chip_stack(d, cx, cy, s, colours):
    out = [ellipse(cx + 4 * s, cy + 6 * s, 40 * s, 12 * s, fill='#000', opacity=0.22)]
    for k, col in enumerate(colours):
        y = cy - k * 11 * s
        out.append(ellipse(cx, y, 34 * s, 12 * s, fill=mix(col, '#000000', 0.35)))
        out.append(rect(cx - 34 * s, y - 10 * s, 68 * s, 10 * s, fill=mix(col, '#000000', 0.35)))
        for j in range(5):
            out.append(rect(cx - 30 * s + j * 13 * s, y - 9 * s, 5 * s, 8 * s, fill='#ffffff', opacity=0.85))
        out.append(ellipse(cx, y - 10 * s, 34 * s, 12 * s, fill=col, stroke=mix(col, '#000000', 0.4), stroke_width=1.5 * s))
    top = cy - (len(colours) - 1) * 11 * s - 10 * s
    out.append(ellipse(cx, top, 22 * s, 7.5 * s, fill='none', stroke='#ffffff', stroke_width=2 * s, stroke_dasharray=f'{f(5 * s)} {f(4 * s)}'))
    out.append(ellipse(cx, top, 12 * s, 4 * s, fill='#ffe07a'))
    return ''.join(out)


# The map the camera can look at: MAP_SIZE world units square around the origin, drawn in
# MAP_TILES x MAP_TILES tiles at MAP_PPU pixels a unit (as sharp as the game's other art on a
# 3x phone; no single picture that size would fit a texture page).
MAP_SIZE = 24
MAP_TILES = 4
MAP_PPU = 128


def map_background(reg):
    S = 100  # view units per world unit; the art spans -20..20 units, the map shows -12..12
    d = Doc(4000, 4000, -2000, -2000)
    rnd = random.Random(5)
    # sea
    d.add(rect(-2000, -2000, 4000, 4000, fill=d.rad([(0, '#3ac8d8'), (0.35, '#1a8ab8'), (0.75, '#0e4a8a'), (1, '#0a2a5a')],
                                                   0.5, 0.52, 0.7)))
    waves = []
    for _ in range(260):
        x, y = rnd.uniform(-1950, 1950), rnd.uniform(-1950, 1950)
        if abs(x) < 900 and abs(y) < 1000:
            continue
        w = rnd.uniform(40, 90)
        waves.append(path(f'M{f(x - w)},{f(y)} Q{f(x - w / 2)},{f(y - 16)} {f(x)},{f(y)} Q{f(x + w / 2)},{f(y - 16)} {f(x + w)},{f(y)}',
                          fill='none', stroke='#ffffff', stroke_width=9, opacity=0.16, stroke_linecap='round'))
    d.add(g(*waves))

    def island(cx, cy, rx, ry, seed, sand=55):
        r2 = random.Random(seed)
        pp = []
        n = 14
        for j in range(n):
            a = j * 360 / n + r2.uniform(-8, 8)
            k = r2.uniform(0.8, 1.12)
            pp.append((cx + math.cos(math.radians(a)) * rx * k, cy + math.sin(math.radians(a)) * ry * k))
        shape = smooth_closed(pp, 0.9)
        return [path(shape, fill='#8ae0e8', stroke='#8ae0e8', stroke_width=sand * 3.2, stroke_linejoin='round', opacity=0.55),
                path(shape, fill='#f2dc9a', stroke='#f2dc9a', stroke_width=sand * 1.6, stroke_linejoin='round'),
                path(shape, fill=d.rad([(0, '#8ad858'), (0.6, '#58b040'), (1, '#3a8a30')], 0.45, 0.4, 0.7))]

    # the main island around the road, and smaller ones round about
    main = island(0, 0, 620, 740, 3, 70)
    d.add(*main)
    # inner hills
    d.add(ellipse(-200, 80, 300, 220, fill='#6ac84a', opacity=0.5))
    d.add(ellipse(180, -240, 260, 200, fill='#4aa03a', opacity=0.35))
    # a lake shaped like a pool at the middle right
    d.add(ellipse(330, 100, 120, 80, fill='#f2dc9a'))
    d.add(ellipse(330, 100, 100, 64, fill=d.rad([(0, '#8af0ff'), (1, '#1a9ad0')])))
    for (cx, cy, rx, ry, sd) in ((-1250, -900, 300, 220, 7), (1200, -1100, 260, 200, 8), (1300, 800, 340, 260, 9),
                                 (-1200, 1000, 320, 240, 10), (-1500, -100, 180, 140, 11), (1500, -150, 170, 150, 12),
                                 (100, 1500, 260, 160, 13), (200, -1550, 300, 170, 14)):
        d.add(*island(cx, cy, rx, ry, sd, 40))
    # grass texture over land (noise limited to the whole map, low contrast)
    half = MAP_SIZE * S / 2
    d.add(rect(-half, -half, 2 * half, 2 * half, fill='#000', filter=d.noise(0.004, 3, 4, 0.12, '#1a4a10'), opacity=0.5))

    spots = [(x * S, -y * S) for x, y in MAP_SPOTS]
    road = smooth_open(spots, 0.6)
    d.add(path(road, fill='none', stroke='#000', stroke_width=58, opacity=0.15, transform='translate(0,10)'))
    d.add(path(road, fill='none', stroke='#8a5a2a', stroke_width=54, stroke_linecap='round', stroke_linejoin='round'))
    d.add(path(road, fill='none', stroke='#e8c88a', stroke_width=42, stroke_linecap='round', stroke_linejoin='round'))
    d.add(path(road, fill='none', stroke='#ffffff', stroke_width=8, stroke_dasharray='22 26', opacity=0.7,
               stroke_linecap='round'))
    for (x, y) in spots:
        d.add(ellipse(x, y + 10, 56, 22, fill='#000', opacity=0.22))
        d.add(circle(x, y, 52, fill='#6a6a78'))
        d.add(circle(x, y, 46, fill=d.rad([(0, '#f4f0ea'), (1, '#b8b0a8')], 0.4, 0.35, 0.8)))
        d.add(circle(x, y, 46, fill='none', stroke='#ffd060', stroke_width=4, opacity=0.8))
    # landmarks: buildings, palms, bushes, a giant die and chip stacks, all kept clear of the road
    road_pts = []
    for (x0, y0), (x1, y1) in zip(spots, spots[1:]):
        for k in range(12):
            road_pts.append((x0 + (x1 - x0) * k / 12, y0 + (y1 - y0) * k / 12))
    road_pts.append(spots[-1])

    def clear(x, y, margin=105):
        return all((x - rx) ** 2 + (y - ry) ** 2 > margin * margin for rx, ry in road_pts)

    decor = []
    for (x, y, s, roof, dome) in ((-380, 560, 1.4, '#d0102a', True), (380, -450, 1.2, '#2a5ad0', True),
                                  (-420, -150, 1.0, '#8a20c0', False), (450, 420, 1.1, '#d0102a', False),
                                  (60, -620, 1.6, '#d08010', True)):
        if clear(x, y - 40 * s, 120):
            decor.append(building(d, x, y, s, roof, dome))
    for (x, y) in ((-520, 300), (-480, 380), (520, 120), (560, 180), (-100, 700), (-30, 730), (260, 640), (480, -200),
                   (-560, -420), (-250, -660), (330, -700), (-540, 60), (150, 60), (-1250, -930), (-1180, -860),
                   (1200, -1120), (1300, 780), (1380, 840), (-1200, 980), (-1120, 1040), (100, 1480), (240, -1560),
                   (-1500, -110), (1500, -160)):
        if clear(x, y - 40):
            decor.append(palm(x, y, 1.1, rnd))
    for (x, y) in ((-330, 250), (-120, 470), (20, 160), (260, 330), (-150, -120), (340, -250), (-350, -520),
                   (180, -430), (-470, 470), (470, -560), (0, -300), (-300, -330), (560, 330), (200, 540)):
        if clear(x, y):
            decor.append(bush(x, y, 1.2, rnd))
    for item in ((giant_die, -470, -330, 1.0, 14), (giant_die, 430, 250, 0.8, -18)):
        if clear(item[1], item[2], 130):
            decor.append(item[0](d, *item[1:]))
    for (x, y, sc, cols) in ((280, 420, 1.3, ['#d0102a', '#1a5ad0', '#d0102a', '#14a84a']),
                             (-130, 560, 1.2, ['#14a84a', '#d0102a', '#1a1a1a']),
                             (-110, -420, 1.2, ['#8a20c0', '#d0102a', '#ffd020', '#1a5ad0'])):
        if clear(x, y - 30, 120):
            decor.append(chip_stack(d, x, y, sc, cols))
    d.add(*decor)
    # clouds at the corners
    for (x, y, s) in ((-1600, -1650, 1.4), (1500, -1700, 1.2), (-1700, 1500, 1.3), (1650, 1550, 1.5), (0, -1850, 1.0)):
        for (dx, dy, r) in ((0, 0, 120), (110, 20, 90), (-110, 25, 85), (40, -60, 90)):
            d.add(circle(x + dx * s, y + dy * s, r * s, fill='#ffffff', opacity=0.7))
    # a soft vignette at the map's edges
    d.add(rect(-half, -half, 2 * half, 2 * half, fill=d.rad([(0, '#000', 0), (0.7, '#000', 0), (1, '#000', 0.35)], 0.5, 0.5, 0.72)))
    # The tiles share the drawing; each shows its own window of it. Row 0 is the top.
    step = 2 * half / MAP_TILES
    px = round(MAP_SIZE / MAP_TILES * MAP_PPU)
    for r in range(MAP_TILES):
        for c in range(MAP_TILES):
            t = Doc(step, step, -half + c * step, -half + r * step)
            t.defs, t.body = d.defs, d.body
            reg.add(f'map_tile_{r}_{c}', t, MAP_SIZE / MAP_TILES, MAP_SIZE / MAP_TILES, px=(px, px), mode='d')


def map_pieces(reg):
    d = Doc(80, 80)
    d.add(g(circle(40, 40, 37, fill='#3a1e00'), filter=d.shadow(0, 3, 2.5, 0.55)))
    d.add(circle(40, 40, 35, fill=d.lin(GOLD, 0, 0, 1, 1)))
    d.add(circle(40, 40, 28, fill='#3a1e00'))
    d.add(circle(40, 40, 26.5, fill=d.rad([(0, '#ff6a7a'), (0.6, '#d0102a'), (1, '#6a0010')], 0.4, 0.3, 0.8)))
    d.add(ellipse(40, 28, 18, 9, fill='#ffffff', opacity=0.3))
    reg.add('level_marker', d, 0.8, 0.8, px=(96, 96))

    d = Doc(55, 80)
    pin = 'M27.5,78 C20,62 5,50 5,28 C5,13 15,4 27.5,4 C40,4 50,13 50,28 C50,50 35,62 27.5,78 Z'
    d.add(g(path(pin, fill='#4a0008', stroke='#4a0008', stroke_width=4, stroke_linejoin='round'),
            path(pin, fill=d.lin([(0, '#ff7a6a'), (0.5, '#e0142a'), (1, '#8a0010')], 0, 0, 1, 0.4)),
            filter=d.shadow(0, 2, 2, 0.5)))
    d.add(circle(27.5, 28, 15, fill=d.metal('gold'), stroke='#5a3300', stroke_width=1.5))
    d.add(poly(star_points(27.5, 28.5, 10, 4.2), fill='#e0142a', stroke='#5a0008', stroke_width=1))
    d.add(path('M12,22 C13,14 18,9 25,8', fill='none', stroke='#ffffff', stroke_width=3, opacity=0.6,
               stroke_linecap='round'))
    reg.add('player_marker', d, 0.55, 0.8, px=(66, 96))

    d = Doc(100, 50)
    gl = d.glow(3.5, '#ffd040', 0.9, region=0.2)
    d.add(ellipse(50, 25, 44, 19, fill=d.rad([(0, '#ffd040', 0), (0.7, '#ffd040', 0.1), (1, '#ffd040', 0.35)])))
    d.add(g(ellipse(50, 25, 44, 19, fill='none', stroke='#fff0a0', stroke_width=4), filter=gl))
    d.add(ellipse(50, 25, 44, 19, fill='none', stroke='#ffffff', stroke_width=1.5, opacity=0.9))
    reg.add('level_highlight', d, 1.0, 0.5, px=(128, 64))

    for metal in ('bronze', 'silver', 'gold'):
        d = Doc(25, 25)
        d.add(coin(d, 12.5, 12.5, 12, metal))
        reg.add(f'map_coin_{metal}', d, 0.25, 0.25, px=(32, 32))

    for i in range(6):
        t = (i + 0.5) / 6
        fade = 1 - t
        d = Doc(150, 150)
        d.add(circle(75, 75, 25 + 45 * t, fill=d.rad([(0, '#ffffff', 0.95 * fade), (0.45, '#fff0a0', 0.6 * fade),
                                                       (1, '#ffd040', 0)])))
        for k in range(16):
            a = k * 22.5 + 10 * t
            R = 30 + 42 * t ** 0.6
            w = 4 * (1 - t) + 1
            d.add(poly([polar(75, 75, R * 0.45, a - w), polar(75, 75, R, a), polar(75, 75, R * 0.45, a + w)],
                       fill='#ffffff' if k % 2 else '#ffe680', opacity=min(1.0, 1.2 * fade)))
        R = 20 + 48 * t
        d.add(circle(75, 75, R, fill='none', stroke='#fff6c0', stroke_width=6 * fade + 0.5, opacity=fade))
        for k in range(6):
            x, y = polar(75, 75, R * 1.02, k * 60 + 30 * t)
            d.add(sparkle(x, y, 10 * fade + 3, '#ffffff', min(1.0, 1.5 * fade)))
        if i < 3:
            d.add(poly(star_points(75, 75, 26 - 6 * i, 11 - 2.5 * i), fill=d.metal('gold'), stroke='#fffbe0',
                       stroke_width=2, opacity=1 - i * 0.3))
        reg.add(f'lburst_{i}', d, 1.5, 1.5, px=(144, 144))


def desc_panel(reg):
    d = Doc(700, 650)
    d.add(framed_panel(d, 10, 50, 680, 590, 50, 'violet', rimw=18))
    # header ribbon, left plain for "Level N"
    d.add(g(ribbon(d, 150, 14, 400, 104, ('#ff5a5a', '#c8101e', '#6a0010'), '#5a3300'), filter=d.shadow(0, 5, 4, 0.55)))
    d.add(path(rrect_path(150, 14, 400, 104, 12), fill='none', stroke=d.metal('gold'), stroke_width=5))
    # target score line
    d.add(g(path(rrect_path(110, 170, 480, 84, 42), fill='#0e0218', fill_opacity=0.85), filter=d.inner_shadow(5, 0, 3, 0.9)))
    d.add(path(rrect_path(110, 170, 480, 84, 42), fill='none', stroke=d.metal('gold'), stroke_width=3.5))
    d.add(g(poly(star_points(150, 212, 22, 9.5), fill=d.metal('gold'), stroke='#5a3300', stroke_width=2,
                 stroke_linejoin='round'), filter=d.shadow(0, 2, 1.5, 0.5)))
    # medal slots
    for x in (190, 350, 510):
        d.add(circle(x, 370, 66, fill=d.metal('gold')))
        d.add(circle(x, 370, 62, fill='#5a3300'))
        d.add(g(circle(x, 370, 59, fill=d.rad([(0, '#2a0a3a'), (1, '#0a0210')])), filter=d.inner_shadow(6, 0, 5, 0.9)))
        d.add(poly(star_points(x, 370, 32, 14), fill='#ffffff', opacity=0.07))
    # the best score is written where a divider used to run, between the medals and the play button
    reg.add('desc_panel', d, 7, 6.5, ppu=92)

    d = Doc(90, 90)
    d.add(g(circle(45, 45, 42, fill='#4a2800'), filter=d.shadow(0, 3, 2.5, 0.55)))
    d.add(circle(45, 45, 40, fill=d.metal('gold')))
    d.add(circle(45, 45, 32, fill='#4a0008'))
    d.add(circle(45, 45, 30, fill=d.rad([(0, '#ff7a6a'), (0.6, '#d0102a'), (1, '#6a0010')], 0.4, 0.3, 0.8)))
    d.add(ellipse(45, 32, 20, 10, fill='#ffffff', opacity=0.3))
    xs = 'M33,33 L57,57 M57,33 L33,57'
    d.add(path(xs, stroke='#4a0008', stroke_width=13, stroke_linecap='round'))
    d.add(path(xs, stroke='#ffffff', stroke_width=8, stroke_linecap='round'))
    reg.add('desc_close_button', d, 0.9, 0.9, px=(108, 108))


def icon(d):
    """The app icon: the red seven on a gold plate (512 x 512)."""
    out = [rect(0, 0, 512, 512, fill=d.rad([(0, '#fff2a0'), (0.45, '#ffc830'), (0.8, '#d08a08'), (1, '#8a5200')], 0.45, 0.35, 0.85))]
    rays = []
    for k in range(16):
        a = k * 22.5
        rays.append(poly([(256, 256), polar(256, 256, 400, a - 5), polar(256, 256, 400, a + 5)], fill='#ffffff', opacity=0.12))
    out.append(g(*rays))
    out.append(rect(22, 22, 468, 468, 70, fill='none', stroke='#7a4a00', stroke_width=10, opacity=0.7))
    out.append(rect(34, 34, 444, 444, 60, fill='none', stroke='#fff6c0', stroke_width=5, opacity=0.8))
    out.append(g(seven(d), transform='translate(60,52) scale(3.9)', filter=d.shadow(4, 10, 8, 0.5)))
    for (x, y, r) in ((410, 110, 46), (110, 420, 30), (430, 390, 22)):
        out.append(sparkle(x, y, r))
    return ''.join(out)


def build(reg):
    title_background(reg)
    title_logo(reg)
    play_buttons(reg)
    map_background(reg)
    map_pieces(reg)
    desc_panel(reg)
