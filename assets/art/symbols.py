"""The four slot symbols and the three bonus-mark badges.

Each symbol is drawn in a 100 x 100 box; callers place it with a transform.
"""

from artlib import (SANS, circle, f, g, line, path, poly, polar, rect, rrect_path, sparkle, text)

SEVEN_D = ('M10,9 H90 V25 C75,40 64,62 60,91 H32 C35,66 47,45 62,31 H36 L31,39 H10 Z')


def seven(d):
    red = d.lin([(0, '#ff8a7a'), (0.35, '#ff2a2a'), (0.7, '#d0081a'), (1, '#7a0010')])
    hi = d.lin([(0, '#ffffff', 0.75), (1, '#ffffff', 0)])
    return ''.join([
        path(SEVEN_D, fill='#3a0008', stroke='#3a0008', stroke_width=13, stroke_linejoin='round'),
        path(SEVEN_D, fill='none', stroke=d.metal('gold'), stroke_width=6.5, stroke_linejoin='round'),
        path(SEVEN_D, fill=red),
        path('M14,12 H86 V16 H14 Z', fill=hi),
        path('M60,35 C51,46 42,62 39,80', fill='none', stroke='#ffffff', stroke_opacity=0.45, stroke_width=3.5,
             stroke_linecap='round'),
    ])


def bar(d):
    slab = d.lin([(0, '#6aa8ff'), (0.15, '#2a62e0'), (0.55, '#14308e'), (1, '#070f3c')])
    out = [
        path(rrect_path(3, 20, 94, 60, 11), fill='#040a24'),
        path(rrect_path(5.5, 22.5, 89, 55, 9), fill=d.metal('gold')),
        path(rrect_path(9.5, 26.5, 81, 47, 7), fill=slab),
        path(rrect_path(12, 28, 76, 16, 6), fill=d.lin([(0, '#ffffff', 0.5), (1, '#ffffff', 0)])),
        text(50, 63.5, 'BAR', SANS, 36, fill='#ffffff', stroke='#050c30', stroke_width=5.5, stroke_linejoin='round',
             paint_order='stroke', letter_spacing=-0.5),
    ]
    return ''.join(out)


BELL_D = ('M50,15 C31,15 24,31 24,50 C24,64 20,72 10,79 C9,80 10,82 12,82 H88 C90,82 91,80 90,79 '
          'C80,72 76,64 76,50 C76,31 69,15 50,15 Z')


def bell(d):
    body = d.lin([(0, '#fff2a0'), (0.3, '#ffd028'), (0.7, '#e09800'), (1, '#8a5200')], 0, 0, 1, 0.25)
    return ''.join([
        circle(50, 90, 8.5, fill='#4a2a00'),
        circle(50, 89.5, 6, fill=d.rad([(0, '#fff0a0'), (1, '#b07000')], 0.4, 0.35, 0.7)),
        circle(50, 12, 7.5, fill='#4a2a00'), circle(50, 12, 4.6, fill=d.metal('gold')),
        path(BELL_D, fill='#4a2a00', stroke='#4a2a00', stroke_width=8, stroke_linejoin='round'),
        path(BELL_D, fill=body),
        path(rrect_path(9, 76, 82, 9, 4.5), fill=d.lin([(0, '#ffe27a'), (0.5, '#d09000'), (1, '#7a4800')]),
             stroke='#4a2a00', stroke_width=2.5),
        path('M36,26 C30,34 29,46 29,56', fill='none', stroke='#ffffff', stroke_width=5, stroke_linecap='round',
             opacity=0.75),
        path('M44,20 C42,21 40,22 39,23', fill='none', stroke='#ffffff', stroke_width=4, stroke_linecap='round',
             opacity=0.6),
        path('M24,66 C40,70 60,70 76,66', fill='none', stroke='#8a5200', stroke_width=2, opacity=0.6),
    ])


def gem(d, hue='green'):
    pal = {
        'green': ['#d8ffe8', '#7cf7b8', '#2fd884', '#12a85c', '#0a7a40', '#045028', '#02301a'],
        'pink': ['#ffe8f6', '#ff9ad8', '#ff4ab8', '#d81a8a', '#a00a62', '#6a0440', '#3a0222'],
    }[hue]
    T1, T2 = (31, 13), (69, 13)
    G1, G2 = (5, 37), (95, 37)
    C1, C2, C3 = (28, 37), (50, 37), (72, 37)
    P = (50, 94)
    outline = [T1, T2, G2, P, G1]
    facets = [
        ([G1, T1, C1], pal[2]), ([T1, C2, C1], pal[1]), ([T1, T2, C2], pal[0]), ([T2, C3, C2], pal[1]),
        ([T2, G2, C3], pal[3]),
        ([G1, C1, P], pal[3]), ([C1, C2, P], pal[2]), ([C2, C3, P], pal[4]), ([C3, G2, P], pal[5]),
    ]
    out = [poly(outline, fill=pal[6], stroke=pal[6], stroke_width=9, stroke_linejoin='round')]
    for pp, c in facets:
        out.append(poly(pp, fill=c, stroke=pal[5], stroke_width=1.2, stroke_linejoin='round'))
    out.append(line(G1[0], G1[1], G2[0], G2[1], stroke='#ffffff', stroke_opacity=0.5, stroke_width=1.5))
    out.append(poly([T1, (40, 13), (33, 30)], fill='#ffffff', opacity=0.55))
    out.append(sparkle(66, 20, 11, '#ffffff', 0.95))
    return ''.join(out)


SYMBOLS = {'seven': seven, 'bar': bar, 'bell': bell, 'gem': gem}


# ------------------------------------------------------------------ badges
# Drawn centred on (0, 0) with a nominal radius of 18.

MARK_COLOURS = {
    'spin': ('#ff7af0', '#c020d0', '#50066a'),
    'treasure': ('#ffd08a', '#e07810', '#6a2a00'),
    'dice': ('#8af0ff', '#10a8d8', '#043e66'),
}


def badge(d, mark):
    light, mid, dark = MARK_COLOURS[mark]
    fill = d.lin([(0, light), (0.5, mid), (1, dark)])
    sh = d.shadow(0, 1.6, 1.4, 0.6)
    if mark == 'spin':
        base = (circle(0, 0, 18.5, fill='#ffffff') + circle(0, 0, 15.5, fill=fill))
        # two circular arrows
        arrows = []
        for rot in (0, 180):
            a0, a1 = rot + 200, rot + 340
            x0, y0 = polar(0, 0, 9, a0)
            x1, y1 = polar(0, 0, 9, a1)
            arrows.append(path(f'M{f(x0)},{f(y0)} A9,9 0 0 1 {f(x1)},{f(y1)}', fill='none', stroke='#ffffff',
                               stroke_width=3.6, stroke_linecap='round'))
            hx, hy = polar(0, 0, 9, a1 + 12)
            tip_out = polar(0, 0, 14, a1 - 2)
            tip_in = polar(0, 0, 4.2, a1 - 2)
            arrows.append(poly([tip_out, (hx, hy), tip_in], fill='#ffffff', stroke='#ffffff', stroke_width=1,
                               stroke_linejoin='round'))
        body = ''.join(arrows) + circle(0, 0, 2.4, fill='#ffffff')
    elif mark == 'treasure':
        base = (path(rrect_path(-17.5, -17.5, 35, 35, 6), fill='#ffffff')
                + path(rrect_path(-14.5, -14.5, 29, 29, 4), fill=fill))
        # little chest: domed lid, box, lock
        body = ''.join([
            path('M-10,-2 V-5 C-10,-10 -6,-11 0,-11 C6,-11 10,-10 10,-5 V-2 Z', fill='#ffffff'),
            rect(-10, 0, 20, 10, 1.5, fill='#ffffff'),
            rect(-3, -4, 6, 7, 1, fill=dark),
            circle(0, -1.2, 1.3, fill='#ffffff'),
        ])
    else:  # dice: a die turned 45 degrees
        base = (g(path(rrect_path(-13.5, -13.5, 27, 27, 4.5), fill='#ffffff'), transform='rotate(45)')
                + g(path(rrect_path(-11.2, -11.2, 22.4, 22.4, 3), fill=fill), transform='rotate(45)'))
        pips = [(0, 0), (0, -9.5), (0, 9.5), (-9.5, 0), (9.5, 0)]
        body = ''.join(circle(x, y, 2.6, fill='#ffffff') for x, y in pips)
    hi = path('M-11,-9 C-6,-14 6,-14 11,-9', fill='none', stroke='#ffffff', stroke_width=2, opacity=0.45,
              stroke_linecap='round') if mark != 'dice' else ''
    return g(g(base, filter=sh), body, hi)


CARD_TINTS = {
    'spin': ('#fbf4ff', '#e4d2f4', '#b89ad8'),
    'treasure': ('#fffaf0', '#f2e2c0', '#d0b07a'),
    'dice': ('#f4fbff', '#d4e6f4', '#98b8d8'),
}


def tile(d, symbol, mark, size=128):
    """A whole tile card in a size x size box."""
    s = size / 128.0
    c0, c1, c2 = CARD_TINTS[mark]
    card = d.rad([(0, c0), (0.65, c1), (1, c2)], 0.45, 0.35, 0.75)
    out = [
        path(rrect_path(3, 3, 122, 122, 19), fill='#2a1a08'),
        path(rrect_path(4.5, 4.5, 119, 119, 17.5), fill=d.metal('gold')),
        path(rrect_path(8, 8, 112, 112, 14), fill=card),
        path(rrect_path(8, 8, 112, 112, 14), fill='none', stroke='#7a5010', stroke_opacity=0.5, stroke_width=1.2),
        path(rrect_path(11, 10, 106, 50, 12), fill=d.lin([(0, '#ffffff', 0.65), (1, '#ffffff', 0)])),
    ]
    sym_shadow = d.shadow(1.5, 3, 2.2, 0.45)
    out.append(g(SYMBOLS[symbol](d), transform='translate(10.5,8) scale(0.93)', filter=sym_shadow))
    out.append(g(badge(d, mark), transform='translate(100,100) scale(1.1)'))
    if s != 1:
        return g(*out, transform=f'scale({f(s)})')
    return ''.join(out)
