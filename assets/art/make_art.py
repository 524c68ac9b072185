#!/usr/bin/env python3
"""Writes every Reelmatch sprite as an SVG into assets/art/svg/ and the
render list assets/art/svg/sprites.tsv (name, world size, pixel size, flags).

Run by assets/render_art.sh; python3 standard library only.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import Doc  # noqa: E402
import sheet_tiles  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'svg')


class Registry:
    def __init__(self):
        self.items = []

    def add(self, name, doc, w, h, ppu=128, ui=False, mode='p', px=None):
        """w, h: size in world units (or reference pixels when ui). ppu: pixels per unit.
        mode: how the PNG is stored: 'd' 256-colour palette with a light dither, 'p' palette
        without dither, 't' full RGBA."""
        if px is None:
            px = (max(1, round(w * ppu)), max(1, round(h * ppu)))
        self.items.append((name, doc.svg(), w, h, px[0], px[1], ui, mode))


def main():
    only = set(sys.argv[1:])
    reg = Registry()
    for mod in MODULES:
        mod.build(reg)
    os.makedirs(OUT, exist_ok=True)
    names = set()
    with open(os.path.join(OUT, 'sprites.tsv'), 'w') as tsv:
        for name, svg, w, h, pw, ph, ui, mode in reg.items:
            assert name not in names, name
            names.add(name)
            if not only or name in only:
                p = os.path.join(OUT, name + '.svg')
                old = open(p).read() if os.path.exists(p) else None
                if old != svg:
                    with open(p, 'w') as fh:
                        fh.write(svg)
            tsv.write(f'{name}\t{w:g}\t{h:g}\t{pw}\t{ph}\t{"ui" if ui else "-"}\t{mode}\n')
    d = Doc(512, 512)
    d.add(sheet_map.icon(d))
    with open(os.path.join(OUT, 'icon.svg'), 'w') as fh:
        fh.write(d.svg())
    print(f'make_art: {len(reg.items)} sprites described')


import sheet_level  # noqa: E402
import sheet_bonus  # noqa: E402
import sheet_map  # noqa: E402
import sheet_controls  # noqa: E402
import sheet_level_ui  # noqa: E402
MODULES = [sheet_tiles, sheet_level, sheet_bonus, sheet_map, sheet_controls, sheet_level_ui]

if __name__ == '__main__':
    main()
