#!/usr/bin/env python3
"""Turns an RGBA PNG into a 256-colour palette PNG with full alpha (PLTE + tRNS).

    palette_png.py IN.png OUT.png [--colors N] [--dither]

ImageMagick's own 256-colour output treats soft glows and shadows badly, so the
palette is chosen here: a weighted median cut in premultiplied colour space
(what a pixel adds on screen), so faint glows get as many entries as they need.
Pixels are read through ImageMagick (convert IN rgba:-); everything else is the
python standard library. --dither adds a light ordered dither against banding.
"""

import collections
import os
import struct
import subprocess
import sys
import zlib

CONVERT = '/usr/bin/convert' if os.path.exists('/usr/bin/convert') else 'convert'


def read_rgba(path):
    size = subprocess.run([CONVERT, path, '-format', '%w %h', 'info:'], check=True, capture_output=True,
                          text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run([CONVERT, path, '-depth', '8', 'rgba:-'], check=True, capture_output=True).stdout
    if len(raw) != w * h * 4:
        raise SystemExit(f'palette_png: unexpected pixel data size for {path}')
    return w, h, raw


BAYER4 = [0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5]


def dither(raw, w, h, amp=3.0):
    """Ordered dither on RGB (alpha untouched) by +-amp levels; done per row with translate tables."""
    tables = []
    for k in range(16):
        off = round((BAYER4[k] / 15.0 - 0.5) * 2 * amp)
        tables.append(bytes(min(255, max(0, v + off)) for v in range(256)))
    ident = bytes(range(256))
    out = bytearray(raw)
    for y in range(h):
        row = y * w * 4
        for x4 in range(4):
            t = tables[(y % 4) * 4 + x4]
            # pixels x = x4, x4 + 4, ... ; r, g, b channels of each
            for c in range(3):
                start = row + x4 * 4 + c
                seg = out[start:row + w * 4:16]
                out[start:row + w * 4:16] = seg.translate(t)
    del ident
    return bytes(out)


def median_cut(colours, n):
    """colours: list of (pr, pg, pb, a, count, key). Returns list of boxes (lists)."""
    boxes = [colours]
    # score: count-weighted spread; split the worst box until n boxes
    def spread(box):
        best = (0, 0)
        for ch in range(4):
            lo = min(c[ch] for c in box)
            hi = max(c[ch] for c in box)
            if hi - lo > best[0]:
                best = (hi - lo, ch)
        return best

    meta = [spread(colours) + (sum(c[4] for c in colours),)]
    while len(boxes) < n:
        # pick the box with the largest range weighted by sqrt of its pixel count
        pick, score = -1, 0.0
        for i, (rng, ch, cnt) in enumerate(meta):
            if len(boxes[i]) < 2 or rng == 0:
                continue
            s = rng * (cnt ** 0.5)
            if s > score:
                pick, score = i, s
        if pick < 0:
            break
        box = boxes[pick]
        ch = meta[pick][1]
        box.sort(key=lambda c: c[ch])
        total = meta[pick][2]
        acc, cut = 0, 1
        for j, c in enumerate(box):
            acc += c[4]
            if acc * 2 >= total:
                cut = j + 1
                break
        cut = min(max(cut, 1), len(box) - 1)
        a, b = box[:cut], box[cut:]
        boxes[pick] = a
        boxes.append(b)
        meta[pick] = spread(a) + (sum(c[4] for c in a),)
        meta.append(spread(b) + (sum(c[4] for c in b),))
    return boxes


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def quantise(raw, w, h, ncolours=256, do_dither=False):
    if do_dither:
        raw = dither(raw, w, h)
    # merge near-identical colours: 6 bits per colour channel, alpha kept at 7 bits
    mask = bytes(v & 0xFC for v in range(256))
    red = raw.translate(mask)
    px = memoryview(red).cast('I')
    counts = collections.Counter(px)
    colours = []
    clear = 0
    for key, cnt in counts.items():
        r, g, b, a = key & 255, (key >> 8) & 255, (key >> 16) & 255, key >> 24
        if a < 4:
            clear += cnt
            continue
        f = a / 255.0
        colours.append((r * f, g * f, b * f, a * 1.0, cnt, key))
    boxes = median_cut(colours, ncolours - 1) if colours else []
    palette = [(0, 0, 0, 0)]
    lut = {}
    for box in boxes:
        tot = sum(c[4] for c in box)
        pr = sum(c[0] * c[4] for c in box) / tot
        pg = sum(c[1] * c[4] for c in box) / tot
        pb = sum(c[2] * c[4] for c in box) / tot
        pa = sum(c[3] * c[4] for c in box) / tot
        a = max(1, min(255, round(pa)))
        k = 255.0 / pa if pa > 0 else 0
        entry = (min(255, round(pr * k)), min(255, round(pg * k)), min(255, round(pb * k)), a)
        idx = len(palette)
        palette.append(entry)
        for c in box:
            lut[c[5]] = idx
    # order: translucent entries first so tRNS stays short
    order = sorted(range(len(palette)), key=lambda i: (palette[i][3] == 255, i))
    remap = {old: new for new, old in enumerate(order)}
    palette = [palette[i] for i in order]
    lut = {k: remap[v] for k, v in lut.items()}
    zero = remap[0]
    idx = bytes(lut.get(k, zero) if (k >> 24) >= 4 else zero for k in px)
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        rows += idx[y * w:(y + 1) * w]
    plte = b''.join(bytes(p[:3]) for p in palette)
    ntr = max((i + 1 for i, p in enumerate(palette) if p[3] != 255), default=0)
    trns = bytes(p[3] for p in palette[:ntr])
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 3, 0, 0, 0))
    png += chunk(b'PLTE', plte)
    if ntr:
        png += chunk(b'tRNS', trns)
    png += chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b'')
    return png


def main(argv):
    args = [a for a in argv if not a.startswith('--')]
    if len(args) != 2:
        raise SystemExit(__doc__)
    n = 256
    if '--colors' in argv:
        n = int(argv[argv.index('--colors') + 1])
        args = [a for a in args if a != str(n)]
    w, h, raw = read_rgba(args[0])
    png = quantise(raw, w, h, n, '--dither' in argv)
    with open(args[1], 'wb') as fh:
        fh.write(png)


if __name__ == '__main__':
    main(sys.argv[1:])
