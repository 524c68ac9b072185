"""Level controls and help: pause and info buttons, the pause menu, the paytable, the pointing hand,
the selection frame's chase lights, the no-win shade and the failure screen's retry button."""

from artlib import (DISPLAY, SANS, Doc, bulb, circle, framed_panel, g, gem_stud, path, pill_button, rect, rrect_path,
                    sparkle, text)
from symbols import SYMBOLS, badge


def round_button(d, cx, cy, r, body):
    """A round gold-rimmed button with a violet dome; `body` is drawn on top."""
    return ''.join([
        g(circle(cx, cy + r * 0.06, r, fill='#000'), filter=d.blur(r * 0.05), opacity=0.55),
        circle(cx, cy, r, fill='#5a3300'),
        circle(cx, cy, r * 0.95, fill=d.metal('gold')),
        circle(cx, cy, r * 0.8, fill='#2c0842'),
        circle(cx, cy, r * 0.76, fill=d.rad([(0, '#b060e8'), (0.5, '#6a1a9a'), (1, '#2c0842')], 0.5, 0.35, 0.7)),
        path(f'M{cx - r * 0.5},{cy - r * 0.3} C{cx - r * 0.3},{cy - r * 0.7} {cx + r * 0.3},{cy - r * 0.7} '
             f'{cx + r * 0.5},{cy - r * 0.3}', fill='none', stroke='#ffffff', stroke_width=r * 0.08, opacity=0.4,
             stroke_linecap='round'),
        body,
    ])


def corner_buttons(reg):
    d = Doc(160, 160)
    bars = ''.join(rect(80 + dx - 10, 48, 20, 64, 5, fill='#ffffff', stroke='#2c0842', stroke_width=2)
                   for dx in (-19, 19))
    d.add(round_button(d, 80, 80, 74, bars))
    reg.add('pause_button', d, 160, 160, ui=True, px=(160, 160))

    d = Doc(160, 160)
    d.add(round_button(d, 80, 80, 74, circle(80, 47, 11, fill='#ffffff') +
                       path('M66,66 H88 V112 H96 V120 H64 V112 H72 V74 H66 Z', fill='#ffffff')))
    reg.add('info_button', d, 160, 160, ui=True, px=(160, 160))

    d = Doc(160, 160)
    cross = ''.join(rect(80 - 9, 40, 18, 80, 6, fill='#ffffff', transform=f'rotate({a} 80 80)') for a in (45, -45))
    d.add(round_button(d, 80, 80, 74, cross))
    reg.add('close_button', d, 160, 160, ui=True, px=(160, 160))


def menu(reg):
    d = Doc(800, 1040)
    d.add(framed_panel(d, 10, 10, 780, 1020, 60, 'violet', rimw=22))
    for (x, y, r) in ((120, 90, 14), (690, 96, 12), (400, 60, 10)):
        d.add(sparkle(x, y, r, '#ffffff', 0.9))
    reg.add('menu_panel', d, 800, 1040, ui=True, px=(800, 1040))
    for name, colour, label in (('menu_resume', 'green', 'RESUME'), ('menu_restart', 'orange', 'RESTART'),
                                ('menu_map', 'blue', 'MAP'), ('menu_settings', 'purple', 'SETTINGS')):
        d = Doc(600, 150)
        d.add(pill_button(d, 6, 6, 588, 136, colour, label, size=92))
        reg.add(name, d, 600, 150, ui=True, px=(600, 150))
    # The veil behind a menu: a flat dark square, stretched to the screen.
    d = Doc(8, 8)
    d.add(rect(0, 0, 8, 8, fill='#12040e'))
    reg.add('ui_veil', d, 8, 8, ui=True, px=(8, 8), mode='t')


def paytable(reg):
    """The paytable's art: symbols with what their runs pay, the bonus marks with their games. The
    medal scores differ by level and are written over the panel by the game."""
    W, H = 960, 1560
    d = Doc(W, H)
    d.add(framed_panel(d, 8, 8, W - 16, H - 16, 60, 'violet', rimw=22))
    cream, gold = '#fff4d8', '#ffd75a'
    d.add(text(W / 2, 118, 'PAYTABLE', DISPLAY, 96, fill=gold, stroke='#3a0a40', stroke_width=8,
               paint_order='stroke', letter_spacing=4))
    # Runs: every symbol pays alike.
    y0 = 190
    d.add(text(W / 2, y0 + 40, 'RUNS OF EQUAL SYMBOLS PAY', DISPLAY, 54, fill=cream))
    for i, sym in enumerate(('seven', 'bar', 'bell', 'gem')):
        x = W / 2 + (i - 1.5) * 150
        d.add(g(SYMBOLS[sym](d), transform=f'translate({x - 60},{y0 + 70}) scale(1.0)'))
    heads = (('RUN OF 3', '60'), ('RUN OF 4', '120'), ('RUN OF 5+', '240+'))
    for i, (h, v) in enumerate(heads):
        x = W / 2 + (i - 1) * 280
        d.add(path(rrect_path(x - 125, y0 + 215, 250, 170, 24), fill='#1a0428', stroke='#e3a412', stroke_width=4))
        d.add(text(x, y0 + 272, h, DISPLAY, 52, fill=cream))
        d.add(text(x, y0 + 358, v, DISPLAY, 88, fill=gold, stroke='#3a0a40', stroke_width=6, paint_order='stroke'))
    d.add(text(W / 2, y0 + 450, 'rows and columns; a row pays up to 7 (980)', SANS, 38, fill=cream, opacity=0.9))
    # Bonus marks.
    y1 = y0 + 530
    d.add(text(W / 2, y1, 'A RUN WHOSE MARKS MATCH OPENS A BONUS', DISPLAY, 54, fill=cream))
    rows = (('spin', 'PRIZE WHEEL', 'multiplies the run\u2019s points'),
            ('treasure', 'TREASURE HUNT', 'pick a chest: a prize of points'),
            ('dice', 'DICE BOARD', 'roll the dice: free spins'))
    for i, (mark, name, what) in enumerate(rows):
        y = y1 + 70 + i * 150
        d.add(g(badge(d, mark), transform=f'translate(130,{y + 55}) scale(2.6)'))
        d.add(text(230, y + 50, name, DISPLAY, 66, anchor='start', fill=gold))
        d.add(text(230, y + 104, what, SANS, 42, anchor='start', fill=cream))
    # Medals: the title only; the game writes the level's scores below it.
    y2 = y1 + 560
    d.add(text(W / 2, y2, 'MEDALS AT THE END OF THE CREDITS', DISPLAY, 54, fill=cream))
    for i, (metal, col) in enumerate((('bronze', '#c07038'), ('silver', '#dfe4ec'), ('gold', '#ffd75a'))):
        x = W / 2 + (i - 1) * 280
        d.add(circle(x, y2 + 95, 46, fill=d.metal(metal), stroke='#3a1804', stroke_width=4))
        d.add(circle(x, y2 + 95, 32, fill='none', stroke='#ffffff', stroke_width=3, opacity=0.5))
    reg.add('paytable_panel', d, W, H, ui=True, px=(W, H))


def hand(reg):
    """A white-gloved pointing hand, finger tip at the top left (the sprite's pivot is its centre;
    the game offsets it so the tip touches the target)."""
    d = Doc(240, 240)
    glove = d.lin([(0, '#ffffff'), (0.6, '#f0ecf4'), (1, '#c8c0d4')], 0, 0, 1, 1)
    shape = ('M58,30 C58,16 80,16 80,30 L80,104 C84,92 104,92 106,106 C110,94 130,94 132,110 '
             'C136,100 156,102 156,120 L156,170 C156,200 136,222 104,222 L92,222 C66,222 52,206 42,186 '
             'L22,146 C14,130 30,118 44,130 L58,148 Z')
    d.add(g(path(shape, fill='#000'), filter=d.blur(5), opacity=0.45, transform='translate(6,8)'))
    d.add(path(shape, fill=glove, stroke='#3a1a4a', stroke_width=7, stroke_linejoin='round'))
    for x0, y0, y1 in ((80, 104, 128), (106, 106, 130), (132, 110, 132)):
        d.add(path(f'M{x0},{y0} L{x0},{y1}', stroke='#8a7a9a', stroke_width=4, stroke_linecap='round', fill='none'))
    d.add(path('M70,200 C90,210 120,210 140,196', stroke='#8a7a9a', stroke_width=4, fill='none', opacity=0.6))
    d.add(rect(60, 212, 100, 24, 10, fill=d.metal('gold'), stroke='#5a3300', stroke_width=3))
    d.add(sparkle(40, 26, 14, '#fff6b0', 0.95))
    reg.add('pointing_hand', d, 240, 240, ui=True, px=(240, 240))


def chase_lights(reg):
    """Bulbs around the selection frame (3.15 x 1.15 units), in two sets that light in turn."""
    for k, name in enumerate(('selector_lights_a', 'selector_lights_b')):
        d = Doc(330, 130)
        spots = [(15 + i * 30, 8) for i in range(11)] + [(15 + i * 30, 122) for i in range(11)]
        spots += [(6, 65), (324, 65)]
        for i, (x, y) in enumerate(spots):
            d.add(bulb(d, x, y, 5.5, lit=(i % 2 == k)))
        reg.add(name, d, 3.3, 1.3, ppu=128, mode='t')


def strip_shade(reg):
    d = Doc(300, 100)
    d.add(path(rrect_path(2, 2, 296, 96, 12), fill='#0a0210', opacity=0.72))
    d.add(text(150, 66, 'NO WIN', DISPLAY, 54, fill='#d8c8e0', letter_spacing=4, opacity=0.95))
    reg.add('strip_shade', d, 3, 1, ppu=128, mode='t')


def retry(reg):
    d = Doc(260, 100)
    d.add(pill_button(d, 4, 4, 252, 90, 'green', 'RETRY', size=64))
    reg.add('retry_button', d, 2.6, 1, ppu=120)


def build(reg):
    corner_buttons(reg)
    menu(reg)
    paytable(reg)
    hand(reg)
    chase_lights(reg)
    strip_shade(reg)
    retry(reg)
