"""Building blocks of the editor's SVG art: documents, gradients, tiles and strokes, on the palette and the bare
shapes of the shell art's helpers (svg.py in tools/shell_art, put on the import path by make_editor_art.py)."""
import re

from svg import INK, LEAF, PAPER, SKY, SUN, shade
from svg import outline_element as outline
from svg import rect_element as rect

GLYPH = "#E9E6DF"  # light pictograms on the dark bars
GLYPH_ON = "#FFFFFF"


class Doc:
    """An SVG document of width x height points; gradients get ids of their own."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs, self.body = [], []
        self._ids = 0

    def gradient(self, stops, x2=0, y2=1, radial=False):
        self._ids += 1
        gid = "g%d" % self._ids
        parts = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' %
                        (s[0], s[1], s[2] if len(s) > 2 else 1) for s in stops)
        if radial:
            self.defs.append('<radialGradient id="%s" cx="0.5" cy="0.45" r="0.6">%s</radialGradient>' % (gid, parts))
        else:
            self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="%g" y2="%g">%s</linearGradient>' %
                             (gid, x2, y2, parts))
        return "url(#%s)" % gid

    def clip(self, inner):
        self._ids += 1
        cid = "c%d" % self._ids
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n'
                '<defs>%s</defs>\n%s\n</svg>\n') % (self.width, self.height, self.width, self.height,
                                                   "".join(self.defs), "\n".join(self.body))


def path(d, fill="none", stroke=None, width=1.5, extra=""):
    s = ' stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"' % (stroke, width) \
        if stroke else ""
    return '<path d="%s" fill="%s"%s %s/>' % (d, fill, s, extra)


def circle(cx, cy, r, fill="none", stroke=None, width=1.5, extra=""):
    s = ' stroke="%s" stroke-width="%g"' % (stroke, width) if stroke else ""
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s %s/>' % (cx, cy, r, fill, s, extra)


def group(inner, transform="", extra=""):
    t = ' transform="%s"' % transform if transform else ""
    return '<g%s %s>%s</g>' % (t, extra, "".join(inner) if isinstance(inner, list) else inner)


def tile(doc, x, y, w, h, rx=8, top=PAPER, bottom=None, pressed=False):
    """A raised rounded tile: a shadow straight down, a soft vertical gradient, a highlight and the outline."""
    bottom = bottom or shade(top, -0.12)
    fill = doc.gradient([(0, shade(top, 0.1)), (1, bottom)])
    parts = []
    if not pressed:
        parts.append(rect(x, y + 1.5, w, h, INK, rx, 'opacity="0.3"'))
    dy = 1 if pressed else 0
    parts.append(rect(x, y + dy, w, h, fill, rx))
    parts.append(rect(x + 3, y + dy + 1.5, w - 6, h * 0.35, "#FFFFFF", rx * 0.7, 'opacity="0.25"'))
    parts.append(outline(x, y + dy, w, h, rx))
    return parts


def photo(x, y, w, h, sky=SKY, hill=LEAF, sun=SUN, ground=None):
    """A tiny landscape photo: sky, sun and hill."""
    r = min(w, h)
    parts = [rect(x, y, w, h, sky),
             circle(x + w * 0.72, y + h * 0.3, r * 0.14, sun),
             path("M%g %g Q%g %g %g %g L%g %g Z" % (x, y + h, x + w * 0.45, y + h * 0.3, x + w, y + h * 0.78, x + w,
                                                   y + h), hill)]
    if ground:
        parts.append(rect(x, y + h * 0.85, w, h * 0.15, ground))
    return parts


def arrow(x1, y1, x2, y2, colour, width=2.2, head=4.5):
    """A straight arrow from (x1, y1) to (x2, y2) with an open head."""
    import math
    a = math.atan2(y2 - y1, x2 - x1)
    hx1, hy1 = x2 - head * math.cos(a - 0.6), y2 - head * math.sin(a - 0.6)
    hx2, hy2 = x2 - head * math.cos(a + 0.6), y2 - head * math.sin(a + 0.6)
    return path("M%g %g L%g %g M%.2f %.2f L%g %g L%.2f %.2f" % (x1, y1, x2, y2, hx1, hy1, x2, y2, hx2, hy2),
                stroke=colour, width=width)


def path_bounds(d):
    """Bounding box of absolute path data (M, L, H, V, C, z), control points included."""
    xs, ys = [], []
    x = y = 0
    for cmd, args in re.findall(r"([MLHVCZz])([^MLHVCZz]*)", d):
        nums = [float(n) for n in re.findall(r"-?\d*\.?\d+(?:e-?\d+)?", args)]
        if cmd in "MLC":
            for i in range(0, len(nums) - 1, 2):
                x, y = nums[i], nums[i + 1]
                xs.append(x)
                ys.append(y)
        elif cmd == "H":
            for n in nums:
                x = n
                xs.append(x)
                ys.append(y)
        elif cmd == "V":
            for n in nums:
                y = n
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


def fit(d, x, y, w, h):
    """A transform that fits the path's bounds into the box, centred, aspect kept."""
    x0, y0, x1, y1 = path_bounds(d)
    s = min(w / (x1 - x0), h / (y1 - y0))
    ox = x + (w - (x1 - x0) * s) / 2 - x0 * s
    oy = y + (h - (y1 - y0) * s) / 2 - y0 * s
    return "translate(%.3f %.3f) scale(%.4f)" % (ox, oy, s), s
