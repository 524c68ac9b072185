"""The twelve board tiles."""

from artlib import Doc
from symbols import tile

SYMBOLS = ['seven', 'bar', 'bell', 'gem']
MARKS = ['spin', 'treasure', 'dice']


def build(reg):
    for s in SYMBOLS:
        for m in MARKS:
            d = Doc(128, 128)
            d.add(tile(d, s, m))
            reg.add(f'tile_{s}_{m}', d, 1, 1, ppu=128)
