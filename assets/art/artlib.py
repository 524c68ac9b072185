"""Small SVG toolkit used by the Reelmatch art generator.

Everything is plain strings: a Doc collects <defs> (gradients, filters,
clip paths) with unique ids and body elements, and prints one SVG file.
Only the three fonts shipped in assets/fonts are named in text elements.
"""

import math
import random

DISPLAY = 'font-family="Bebas Neue" font-weight="bold"'
SCRIPT = 'font-family="Lobster Two" font-weight="bold" font-style="italic"'
SANS = 'font-family="Open Sans" font-weight="bold"'

# Metal ramps, top to bottom (offset, colour).
GOLD = [(0, '#fff8c8'), (0.22, '#ffdd55'), (0.48, '#e3a412'), (0.62, '#c88a08'), (0.8, '#ffe27a'), (1, '#9a6200')]
GOLD_DARK = [(0, '#f5d060'), (0.5, '#b07810'), (1, '#5a3500')]
SILVER = [(0, '#ffffff'), (0.25, '#dfe4ec'), (0.5, '#9ea8b8'), (0.62, '#8d97a8'), (0.8, '#e8ecf2'), (1, '#586274')]
BRONZE = [(0, '#ffe2c4'), (0.25, '#eaa062'), (0.5, '#b0622a'), (0.62, '#9a501c'), (0.8, '#eaa86c'), (1, '#5a2a08')]
GREY = [(0, '#d8d8dc'), (0.3, '#a8a8b0'), (0.55, '#787880'), (0.8, '#b0b0b8'), (1, '#4a4a52')]
METALS = {'gold': GOLD, 'silver': SILVER, 'bronze': BRONZE, 'grey': GREY}
METAL_DARK = {'gold': '#5a3300', 'silver': '#2c3340', 'bronze': '#3a1804', 'grey': '#2a2a30'}
METAL_MID = {'gold': '#e8b020', 'silver': '#b8c0cc', 'bronze': '#c07038', 'grey': '#8a8a92'}


def f(v):
    """Compact number formatting for SVG attributes."""
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        out.append(f'{k}="{f(v)}"')
    return ' '.join(out)


def el(tag, body=None, **kw):
    a = attrs(kw)
    if body is None:
        return f'<{tag} {a}/>'
    return f'<{tag} {a}>{body}</{tag}>'


def esc(s):
    return s.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def pts(points):
    return ' '.join(f'{f(float(x))},{f(float(y))}' for x, y in points)


def star_points(cx, cy, R, r, n=5, rot=-90.0):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = R if i % 2 == 0 else r
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f'M{f(x + r)},{f(y)} H{f(x + w - r)} A{f(r)},{f(r)} 0 0 1 {f(x + w)},{f(y + r)} '
            f'V{f(y + h - r)} A{f(r)},{f(r)} 0 0 1 {f(x + w - r)},{f(y + h)} H{f(x + r)} '
            f'A{f(r)},{f(r)} 0 0 1 {f(x)},{f(y + h - r)} V{f(y + r)} A{f(r)},{f(r)} 0 0 1 {f(x + r)},{f(y)} Z')


def smooth_closed(points, tension=0.5):
    """Catmull-Rom spline through points as a closed cubic path."""
    n = len(points)
    d = [f'M{f(points[0][0])},{f(points[0][1])}']
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d.append(f'C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}')
    return ' '.join(d) + ' Z'


def smooth_open(points, tension=0.5):
    n = len(points)
    d = [f'M{f(points[0][0])},{f(points[0][1])}']
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d.append(f'C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}')
    return ' '.join(d)


def catmull_point(points, t, closed=True, tension=0.5):
    """Point and tangent on the spline at parameter t in [0, n) (closed)."""
    n = len(points)
    i = int(math.floor(t)) % n
    u = t - math.floor(t)
    p0, p1 = points[(i - 1) % n], points[i]
    p2, p3 = points[(i + 1) % n], points[(i + 2) % n]
    c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
    c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
    b = [(1 - u) ** 3, 3 * u * (1 - u) ** 2, 3 * u * u * (1 - u), u ** 3]
    db = [-3 * (1 - u) ** 2, 3 * (1 - u) ** 2 - 6 * u * (1 - u), 6 * u * (1 - u) - 3 * u * u, 3 * u * u]
    P = [p1, c1, c2, p2]
    x = sum(b[k] * P[k][0] for k in range(4))
    y = sum(b[k] * P[k][1] for k in range(4))
    dx = sum(db[k] * P[k][0] for k in range(4))
    dy = sum(db[k] * P[k][1] for k in range(4))
    return x, y, dx, dy


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return '#' + ''.join(f'{round(a[k] + (b[k] - a[k]) * t):02x}' for k in range(3))


def grey_of(c, keep=0.0):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    y = round(0.3 * r + 0.59 * g + 0.11 * b)
    return mix('#%02x%02x%02x' % (y, y, y), c, keep)


class Doc:
    """One SVG document: view box, defs and body."""

    def __init__(self, w, h, x0=0.0, y0=0.0):
        self.w, self.h, self.x0, self.y0 = w, h, x0, y0
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, prefix):
        self.n += 1
        return f'{prefix}{self.n}'

    def add(self, *items):
        for s in items:
            self.body.append(s)
        return self

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append(el('stop', offset=f(float(off)), stop_color=col, stop_opacity=op))
        return ''.join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False, spread=None, transform=None):
        i = self.uid('lg')
        self.defs.append(el('linearGradient', self._stops(stops), id=i, x1=x1, y1=y1, x2=x2, y2=y2,
                            gradientUnits='userSpaceOnUse' if user else None, spreadMethod=spread,
                            gradientTransform=transform))
        return f'url(#{i})'

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, transform=None):
        i = self.uid('rg')
        self.defs.append(el('radialGradient', self._stops(stops), id=i, cx=cx, cy=cy, r=r, fx=fx, fy=fy,
                            gradientUnits='userSpaceOnUse' if user else None, gradientTransform=transform))
        return f'url(#{i})'

    def metal(self, name='gold', x1=0, y1=0, x2=0, y2=1):
        return self.lin(METALS[name], x1, y1, x2, y2)

    def raw_def(self, s):
        self.defs.append(s)

    def shadow(self, dx=0, dy=3, blur=3, opacity=0.5, color='#000'):
        i = self.uid('sh')
        self.defs.append(
            f'<filter id="{i}" color-interpolation-filters="sRGB" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{f(blur)}"/>'
            f'<feOffset dx="{f(dx)}" dy="{f(dy)}" result="o"/>'
            f'<feFlood flood-color="{color}" flood-opacity="{f(opacity)}"/>'
            f'<feComposite in2="o" operator="in"/>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f'url(#{i})'

    def glow(self, blur=6, color='#ffd040', opacity=0.9, grow=0, region=0.5):
        i = self.uid('gl')
        m = f'<feMorphology in="SourceAlpha" operator="dilate" radius="{f(grow)}"/>' if grow else ''
        src = '' if grow else ' in="SourceAlpha"'
        p = int(region * 100)
        self.defs.append(
            f'<filter id="{i}" color-interpolation-filters="sRGB" x="-{p}%" y="-{p}%" width="{100 + 2 * p}%" height="{100 + 2 * p}%">{m}'
            f'<feGaussianBlur{src} stdDeviation="{f(blur)}" result="b"/>'
            f'<feFlood flood-color="{color}" flood-opacity="{f(opacity)}"/>'
            f'<feComposite in2="b" operator="in"/>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f'url(#{i})'

    def blur(self, sd, region=0.3):
        i = self.uid('bl')
        p = int(region * 100)
        self.defs.append(f'<filter id="{i}" color-interpolation-filters="sRGB" x="-{p}%" y="-{p}%" width="{100 + 2 * p}%" height="{100 + 2 * p}%">'
                         f'<feGaussianBlur stdDeviation="{f(sd)}"/></filter>')
        return f'url(#{i})'

    def inner_shadow(self, blur=4, dx=0, dy=3, opacity=0.6, color='#000'):
        i = self.uid('is')
        self.defs.append(
            f'<filter id="{i}" color-interpolation-filters="sRGB" x="-10%" y="-10%" width="120%" height="120%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{f(blur)}"/>'
            f'<feOffset dx="{f(dx)}" dy="{f(dy)}" result="o"/>'
            f'<feComposite in="SourceAlpha" in2="o" operator="out" result="inv"/>'
            f'<feFlood flood-color="{color}" flood-opacity="{f(opacity)}"/>'
            f'<feComposite in2="inv" operator="in" result="s"/>'
            f'<feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="s"/></feMerge></filter>')
        return f'url(#{i})'

    def noise(self, freq=0.05, octaves=3, seed=1, opacity=0.25, color='#000', kind='fractalNoise'):
        """A filter that replaces the element by a noise texture of one colour (inside its shape)."""
        i = self.uid('nz')
        self.defs.append(
            f'<filter id="{i}" color-interpolation-filters="sRGB" x="0" y="0" width="100%" height="100%">'
            f'<feTurbulence type="{kind}" baseFrequency="{f(freq)}" numOctaves="{octaves}" seed="{seed}" result="t"/>'
            f'<feColorMatrix in="t" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 {f(opacity * 2)} -{f(opacity * 0.5)}" result="a"/>'
            f'<feFlood flood-color="{color}"/><feComposite in2="a" operator="in"/>'
            f'<feComposite in2="SourceAlpha" operator="in"/></filter>')
        return f'url(#{i})'

    def clip(self, inner):
        i = self.uid('cp')
        self.defs.append(f'<clipPath id="{i}">{inner}</clipPath>')
        return f'url(#{i})'

    def mask(self, inner, x='-50%', y='-50%', w='200%', h='200%'):
        i = self.uid('mk')
        self.defs.append(f'<mask id="{i}" maskUnits="userSpaceOnUse" x="{f(self.x0)}" y="{f(self.y0)}" '
                         f'width="{f(self.w)}" height="{f(self.h)}">{inner}</mask>')
        return f'url(#{i})'

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(self.w)}" height="{f(self.h)}" '
                f'viewBox="{f(self.x0)} {f(self.y0)} {f(self.w)} {f(self.h)}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


# ---------------------------------------------------------------- shapes

def rect(x, y, w, h, r=0, **kw):
    return el('rect', x=x, y=y, width=w, height=h, rx=r if r else None, **kw)


def circle(cx, cy, r, **kw):
    return el('circle', cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el('path', d=d, **kw)


def poly(points, **kw):
    return el('polygon', points=pts(points), **kw)


def line(x1, y1, x2, y2, **kw):
    return el('line', x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def g(*items, **kw):
    return el('g', ''.join(items), **kw)


def text(x, y, s, font, size, anchor='middle', **kw):
    return (f'<text x="{f(x)}" y="{f(y)}" {font} font-size="{f(size)}" text-anchor="{anchor}" '
            f'{attrs(kw)}>{esc(s)}</text>')


# ------------------------------------------------------------ components

def fancy_text(d, x, y, s, font, size, fill=None, outline='#4a1000', ow=None, inner='#fff6c0', glow=None,
               glow_blur=None, shadow=True, letter_spacing=None, fill_stops=None):
    """Casino lettering: dark outline, metallic fill, a thin light edge and an optional glow."""
    ow = size * 0.14 if ow is None else ow
    if fill is None:
        fill = d.lin(fill_stops or [(0, '#fffbe0'), (0.35, '#ffe060'), (0.55, '#f0a818'), (0.75, '#ffd040'),
                                    (1, '#c06a00')], 0, 0, 0, 1)
    ls = {'letter_spacing': letter_spacing} if letter_spacing is not None else {}
    out = []
    flt = None
    if glow:
        flt = d.glow(blur=glow_blur or size * 0.12, color=glow, opacity=0.85, region=0.4)
    if shadow:
        sh = d.shadow(0, size * 0.06, size * 0.04, 0.6)
        out.append(g(text(x, y, s, font, size, stroke='#000', stroke_width=ow * 1.3,
                          stroke_linejoin='round', fill='#000', opacity=0.55, **ls),
                     filter=sh, transform=f'translate(0,{f(size * 0.05)})'))
    out.append(g(text(x, y, s, font, size, fill=outline, stroke=outline, stroke_width=ow, stroke_linejoin='round', **ls),
                 filter=flt))
    out.append(text(x, y, s, font, size, fill=fill, stroke=inner, stroke_width=size * 0.025, stroke_linejoin='round',
                    paint_order='stroke', **ls))
    out.append(text(x, y, s, font, size, fill=fill, **ls))
    return ''.join(out)


def gloss(d, x, y, w, h, r, opacity=0.45, part=0.48):
    """A soft white highlight over the top part of a rounded box."""
    gr = d.lin([(0, '#ffffff', opacity), (1, '#ffffff', 0)], 0, 0, 0, 1)
    return path(rrect_path(x + r * 0.35, y + h * 0.04, w - r * 0.7, h * part, r * 0.8), fill=gr)


def sparkle(cx, cy, R, color='#ffffff', opacity=1.0, rot=0):
    """A four-pointed twinkle."""
    r = R * 0.18
    p = []
    for i in range(8):
        a = math.radians(rot + i * 45 - 90)
        rr = R if i % 2 == 0 else r
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(p, fill=color, opacity=opacity)


def coin(d, cx, cy, r, metal='gold', emblem='star'):
    dark, mid = METAL_DARK[metal], METAL_MID[metal]
    out = [circle(cx, cy, r, fill=dark),
           circle(cx, cy, r * 0.94, fill=d.metal(metal)),
           circle(cx, cy, r * 0.74, fill=d.metal(metal, 0, 1, 0, 0)),
           circle(cx, cy, r * 0.74, fill='none', stroke=dark, stroke_width=r * 0.05, opacity=0.6)]
    # rim notches
    for i in range(24):
        a = i * 15
        x1, y1 = polar(cx, cy, r * 0.8, a)
        x2, y2 = polar(cx, cy, r * 0.9, a)
        out.append(line(x1, y1, x2, y2, stroke=dark, stroke_width=r * 0.035, opacity=0.35))
    if emblem == 'star':
        out.append(poly(star_points(cx, cy + r * 0.03, r * 0.48, r * 0.2), fill=dark, opacity=0.35))
        out.append(poly(star_points(cx, cy, r * 0.48, r * 0.2), fill=d.metal(metal), stroke=dark,
                        stroke_width=r * 0.04, stroke_linejoin='round'))
    # shine
    out.append(path(f'M{f(cx - r * 0.62)},{f(cy - r * 0.1)} A{f(r * 0.66)},{f(r * 0.66)} 0 0 1 {f(cx + r * 0.2)},{f(cy - r * 0.62)}',
                    fill='none', stroke='#ffffff', stroke_width=r * 0.09, stroke_linecap='round', opacity=0.75))
    out.append(sparkle(cx + r * 0.45, cy - r * 0.5, r * 0.35, '#ffffff', 0.9))
    return ''.join(out)


BUTTON_COLOURS = {
    'green': [(0, '#b8ff7a'), (0.45, '#3fcf2a'), (0.55, '#22a818'), (1, '#0d5a08')],
    'red': [(0, '#ffb0a0'), (0.45, '#f0302a'), (0.55, '#c8141a'), (1, '#5e0008')],
    'blue': [(0, '#a8e0ff'), (0.45, '#2f8ff0'), (0.55, '#1a6ad0'), (1, '#0a2a70')],
    'purple': [(0, '#e8b0ff'), (0.45, '#a040e0'), (0.55, '#7e20c0'), (1, '#34065a')],
    'orange': [(0, '#ffe0a0'), (0.45, '#ff9a20'), (0.55, '#f07800'), (1, '#7a3000')],
    'grey': [(0, '#d0d0d4'), (0.45, '#8a8a90'), (0.55, '#707078'), (1, '#303036')],
}
BUTTON_TEXT_OUTLINE = {'green': '#0a4a06', 'red': '#5a0008', 'blue': '#0a2058', 'purple': '#2c0550',
                       'orange': '#6a2800', 'grey': '#2a2a2e'}


def pill_button(d, x, y, w, h, colour, label, font=DISPLAY, size=None, rim='gold', text_fill='#ffffff'):
    """Rounded casino button: metal rim, glossy body, bold label."""
    r = h / 2
    size = size or h * 0.62
    rimw = h * 0.09
    out = [g(path(rrect_path(x, y, w, h, r), fill=METAL_DARK[rim]), filter=d.shadow(0, h * 0.06, h * 0.05, 0.55)),
           path(rrect_path(x + rimw * 0.3, y + rimw * 0.3, w - rimw * 0.6, h - rimw * 0.6, r - rimw * 0.3),
                fill=d.metal(rim))]
    ix, iy, iw, ih = x + rimw, y + rimw, w - 2 * rimw, h - 2 * rimw
    out.append(path(rrect_path(ix, iy, iw, ih, ih / 2), fill=d.lin(BUTTON_COLOURS[colour])))
    out.append(path(rrect_path(ix, iy, iw, ih, ih / 2), fill='none', stroke='#000', stroke_opacity=0.35,
                    stroke_width=h * 0.02))
    out.append(gloss(d, ix, iy, iw, ih, ih / 2, 0.55, 0.46))
    ty = y + h / 2 + size * 0.36
    oc = BUTTON_TEXT_OUTLINE[colour]
    out.append(text(x + w / 2, ty + size * 0.05, label, font, size, fill='#000', opacity=0.35))
    out.append(text(x + w / 2, ty, label, font, size, fill=text_fill, stroke=oc, stroke_width=size * 0.12,
                    stroke_linejoin='round', paint_order='stroke'))
    return ''.join(out)


def framed_panel(d, x, y, w, h, r, body='violet', rim='gold', rimw=None, studs=True, inner_stops=None):
    """A dark panel with a double metal rim and corner studs; the middle stays plain."""
    rimw = rimw or min(w, h) * 0.035
    bodies = {
        'violet': [(0, '#4a1466'), (0.5, '#2c0842'), (1, '#1a0428')],
        'red': [(0, '#8a1428'), (0.5, '#5a0818'), (1, '#32040c')],
        'navy': [(0, '#1e2a66'), (0.5, '#121a46'), (1, '#0a0e2a')],
        'felt': [(0, '#1a7a44'), (0.6, '#0e5a30'), (1, '#073a1e')],
    }
    out = [g(path(rrect_path(x, y, w, h, r), fill=METAL_DARK[rim]), filter=d.shadow(0, rimw * 0.8, rimw * 0.8, 0.6)),
           path(rrect_path(x + rimw * 0.15, y + rimw * 0.15, w - rimw * 0.3, h - rimw * 0.3, r - rimw * 0.15),
                fill=d.metal(rim))]
    ix, iy, iw, ih, ir = x + rimw, y + rimw, w - 2 * rimw, h - 2 * rimw, max(r - rimw, 2)
    out.append(path(rrect_path(ix, iy, iw, ih, ir), fill=METAL_DARK[rim]))
    jx, jy, jw, jh, jr = ix + rimw * 0.25, iy + rimw * 0.25, iw - rimw * 0.5, ih - rimw * 0.5, max(ir - rimw * 0.25, 2)
    body_fill = d.lin(inner_stops or bodies[body])
    out.append(g(path(rrect_path(jx, jy, jw, jh, jr), fill=body_fill), filter=d.inner_shadow(rimw * 0.8, 0, rimw * 0.4, 0.7)))
    # thin inner gold line
    k = rimw * 0.9
    out.append(path(rrect_path(jx + k, jy + k, jw - 2 * k, jh - 2 * k, max(jr - k, 2)), fill='none',
                    stroke=METAL_MID[rim], stroke_width=rimw * 0.12, opacity=0.55))
    out.append(path(rrect_path(jx, jy, jw, jh * 0.4, jr), fill=d.lin([(0, '#ffffff', 0.12), (1, '#ffffff', 0)])))
    if studs:
        for (sx, sy) in ((x + rimw * 0.5 + r * 0.3, y + rimw * 0.5 + r * 0.3), (x + w - rimw * 0.5 - r * 0.3, y + rimw * 0.5 + r * 0.3),
                         (x + rimw * 0.5 + r * 0.3, y + h - rimw * 0.5 - r * 0.3), (x + w - rimw * 0.5 - r * 0.3, y + h - rimw * 0.5 - r * 0.3)):
            out.append(gem_stud(d, sx, sy, rimw * 0.9))
    return ''.join(out)


def gem_stud(d, cx, cy, r, colour='#e0103a'):
    light = mix(colour, '#ffffff', 0.55)
    dark = mix(colour, '#000000', 0.6)
    return (circle(cx, cy, r * 1.25, fill=d.metal('gold')) + circle(cx, cy, r * 1.25, fill='none', stroke='#5a3300', stroke_width=r * 0.12)
            + circle(cx, cy, r * 0.85, fill=d.rad([(0, light), (0.5, colour), (1, dark)], 0.4, 0.35, 0.7))
            + circle(cx - r * 0.28, cy - r * 0.3, r * 0.22, fill='#ffffff', opacity=0.8))


def bulb(d, cx, cy, r, lit=True):
    if lit:
        return (circle(cx, cy, r * 1.9, fill=d.rad([(0, '#fff6b0', 0.7), (1, '#ffb000', 0)]))
                + circle(cx, cy, r, fill=d.rad([(0, '#ffffff'), (0.5, '#fff2a0'), (1, '#f0a000')], 0.4, 0.35, 0.7))
                + circle(cx, cy, r, fill='none', stroke='#7a4a00', stroke_width=r * 0.18))
    return (circle(cx, cy, r, fill=d.rad([(0, '#c8b890'), (1, '#6a5a30')], 0.4, 0.35, 0.7))
            + circle(cx, cy, r, fill='none', stroke='#4a3000', stroke_width=r * 0.18))


def rng(seed):
    return random.Random(seed)
