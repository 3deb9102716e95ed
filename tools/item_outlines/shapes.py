"""Small vector toolkit for authoring the item outlines.

Shapes are lists of contours; a contour is a list of segments ('M', p), ('L', p), ('C', c1, c2, p) and is
always closed. Screen coordinates: y grows downwards, so a positive shoelace area means clockwise on screen.
Outer contours are clockwise and holes anticlockwise, so every shape fills correctly with the non-zero rule.
"""
import math

KAPPA = 0.5522847498


def _pt(x, y):
    return (float(x), float(y))


class Contour:
    def __init__(self, start):
        self.segs = [('M', _pt(*start))]

    @property
    def current(self):
        return self.segs[-1][-1]

    def line(self, p):
        self.segs.append(('L', _pt(*p)))
        return self

    def curve(self, c1, c2, p):
        self.segs.append(('C', _pt(*c1), _pt(*c2), _pt(*p)))
        return self

    def arc(self, cx, cy, rx, ry, a0, a1):
        """Elliptical arc from angle a0 to a1 (degrees, clockwise on screen when a1 > a0).
        The contour must already stand at the arc's start point."""
        n = max(1, int(math.ceil(abs(a1 - a0) / 90.0 - 1e-9)))
        step = (a1 - a0) / n
        for i in range(n):
            t0 = math.radians(a0 + i * step)
            t1 = math.radians(a0 + (i + 1) * step)
            k = 4.0 / 3.0 * math.tan((t1 - t0) / 4.0)
            p0 = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
            p1 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
            c1 = (p0[0] - k * rx * math.sin(t0), p0[1] + k * ry * math.cos(t0))
            c2 = (p1[0] + k * rx * math.sin(t1), p1[1] - k * ry * math.cos(t1))
            self.curve(c1, c2, p1)
        return self

    def points(self, steps=12):
        """Flattened outline."""
        out = []
        cur = None
        for s in self.segs:
            if s[0] in ('M', 'L'):
                out.append(s[1])
            else:
                c1, c2, p = s[1], s[2], s[3]
                for i in range(1, steps + 1):
                    t = i / steps
                    u = 1 - t
                    out.append((u * u * u * cur[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p[0],
                                u * u * u * cur[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p[1]))
            cur = s[-1]
        return out

    def area(self):
        pts = self.points()
        return 0.5 * sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                         for i in range(len(pts)))

    def reversed(self):
        segs = self.segs
        ends = [s[-1] for s in segs]
        out = Contour(ends[-1])
        for i in range(len(segs) - 1, 0, -1):
            s = segs[i]
            prev = ends[i - 1]
            if s[0] == 'L':
                out.line(prev)
            else:
                out.curve(s[2], s[1], prev)
        if out.segs[-1][-1] != out.segs[0][1]:
            out.line(out.segs[0][1])
        return out

    def oriented(self, clockwise=True):
        return self if (self.area() > 0) == clockwise else self.reversed()

    def mapped(self, f):
        out = Contour(f(self.segs[0][1]))
        for s in self.segs[1:]:
            if s[0] == 'L':
                out.line(f(s[1]))
            else:
                out.curve(f(s[1]), f(s[2]), f(s[3]))
        return out


# ---- transforms -------------------------------------------------------------------------------------

def transform_shape(shape, f):
    return [c.mapped(f) for c in shape]


def rotate_about(cx, cy, degrees):
    t = math.radians(degrees)
    cs, sn = math.cos(t), math.sin(t)
    return lambda p: (cx + (p[0] - cx) * cs - (p[1] - cy) * sn, cy + (p[0] - cx) * sn + (p[1] - cy) * cs)


def translate(dx, dy):
    return lambda p: (p[0] + dx, p[1] + dy)


def scale_about(cx, cy, sx, sy=None):
    sy = sx if sy is None else sy
    return lambda p: (cx + (p[0] - cx) * sx, cy + (p[1] - cy) * sy)


def mirror_x(cx):
    return lambda p: (2 * cx - p[0], p[1])


def mirrored(shape, cx):
    """Mirror left-right; orientation is restored so holes stay holes."""
    out = []
    for c in shape:
        m = c.mapped(mirror_x(cx))
        out.append(m.reversed())
    return out


# ---- primitives ---------------------------------------------------------------------------------------

def ellipse(cx, cy, rx, ry, hole=False, start=0):
    c = Contour((cx + rx * math.cos(math.radians(start)), cy + ry * math.sin(math.radians(start))))
    c.arc(cx, cy, rx, ry, start, start + 360)
    return c.oriented(not hole)


def circle(cx, cy, r, hole=False):
    return ellipse(cx, cy, r, r, hole)


def polygon(pts, hole=False):
    c = Contour(pts[0])
    for p in pts[1:]:
        c.line(p)
    c.line(pts[0])
    return c.oriented(not hole)


def rect(x, y, w, h, hole=False):
    return polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], hole)


def round_rect(x, y, w, h, r, hole=False):
    r = min(r, w / 2, h / 2)
    c = Contour((x + r, y))
    c.line((x + w - r, y)).arc(x + w - r, y + r, r, r, 270, 360)
    c.line((x + w, y + h - r)).arc(x + w - r, y + h - r, r, r, 0, 90)
    c.line((x + r, y + h)).arc(x + r, y + h - r, r, r, 90, 180)
    c.line((x, y + r)).arc(x + r, y + r, r, r, 180, 270)
    return c.oriented(not hole)


def rounded_polygon(pts, r, hole=False):
    """Polygon whose corners are rounded with radius r (quadratic-like cubic corners)."""
    n = len(pts)
    corners = []
    for i in range(n):
        p = pts[i]
        a = pts[i - 1]
        b = pts[(i + 1) % n]
        da = math.hypot(a[0] - p[0], a[1] - p[1])
        db = math.hypot(b[0] - p[0], b[1] - p[1])
        ra = min(r, da / 2)
        rb = min(r, db / 2)
        pa = (p[0] + (a[0] - p[0]) * ra / da, p[1] + (a[1] - p[1]) * ra / da)
        pb = (p[0] + (b[0] - p[0]) * rb / db, p[1] + (b[1] - p[1]) * rb / db)
        corners.append((pa, p, pb))
    c = Contour(corners[0][2])
    for i in range(1, n + 1):
        pa, p, pb = corners[i % n]
        c.line(pa)
        k = 0.55
        c.curve((pa[0] + (p[0] - pa[0]) * k, pa[1] + (p[1] - pa[1]) * k),
                (pb[0] + (p[0] - pb[0]) * k, pb[1] + (p[1] - pb[1]) * k), pb)
    return c.oriented(not hole)


def star(cx, cy, n, r_out, r_in, rot=-90, hole=False, round_r=0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        t = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return rounded_polygon(pts, round_r, hole) if round_r else polygon(pts, hole)


def burst(cx, cy, n, rx_out, ry_out, rx_in, ry_in, rot=-90, jitter=None):
    pts = []
    for i in range(2 * n):
        t = math.radians(rot + i * 180.0 / n)
        j = 1.0 if jitter is None else jitter[i % len(jitter)]
        if i % 2 == 0:
            pts.append((cx + rx_out * j * math.cos(t), cy + ry_out * j * math.sin(t)))
        else:
            pts.append((cx + rx_in * math.cos(t), cy + ry_in * math.sin(t)))
    return polygon(pts)


def heart(cx, top, w, h, hole=False):
    """A heart whose bounding box is w x h, its top notch at (cx, top + 0.25h)."""
    x0, x1 = cx - w / 2, cx + w / 2
    y_notch = top + 0.27 * h
    bottom = top + h
    c = Contour((cx, y_notch))
    c.curve((cx + 0.05 * w, top + 0.02 * h), (x1 - 0.02 * w, top - 0.02 * h), (x1, top + 0.3 * h))
    c.curve((x1 + 0.01 * w, top + 0.55 * h), (cx + 0.2 * w, top + 0.75 * h), (cx, bottom))
    c.curve((cx - 0.2 * w, top + 0.75 * h), (x0 - 0.01 * w, top + 0.55 * h), (x0, top + 0.3 * h))
    c.curve((x0 + 0.02 * w, top - 0.02 * h), (cx - 0.05 * w, top + 0.02 * h), (cx, y_notch))
    return c.oriented(not hole)


def bumpy(cx, cy, rx, ry, n, bulge, rot=-90, power=2.0):
    """Cloud-like contour: n arcs whose valleys lie on a superellipse (exponent power) and bulge outwards."""
    def valley(i):
        t = math.radians(rot + i * 360.0 / n)
        ct, st = math.cos(t), math.sin(t)
        ex = abs(ct) ** (2.0 / power) * (1 if ct >= 0 else -1)
        ey = abs(st) ** (2.0 / power) * (1 if st >= 0 else -1)
        return (cx + rx * ex, cy + ry * ey)
    pts = [valley(i) for i in range(n)]
    c = Contour(pts[0])
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        nx, ny = dy / length, -dx / length  # outward normal for a clockwise contour
        h = bulge * length
        c.curve((a[0] + nx * h * 1.33 + dx * 0.0, a[1] + ny * h * 1.33),
                (b[0] + nx * h * 1.33, b[1] + ny * h * 1.33), b)
    return c.oriented(True)


def stroke(points, width, cap='round', closed=False):
    """Outline of a thick line through points (a single contour; round or butt caps, miter-limited joins)."""
    hw = width / 2.0
    pts = [p for i, p in enumerate(points) if i == 0 or math.hypot(p[0] - points[i - 1][0], p[1] - points[i - 1][1]) > 1e-6]
    n = len(pts)

    def normal(a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        return (-dy / length, dx / length)

    def offset_side(seq, sign):
        out = []
        m = len(seq)
        for i in range(m):
            if closed:
                a, p, b = seq[i - 1], seq[i], seq[(i + 1) % m]
                n1, n2 = normal(a, p), normal(p, b)
            elif i == 0:
                n1 = n2 = normal(seq[0], seq[1])
                p = seq[0]
            elif i == m - 1:
                n1 = n2 = normal(seq[-2], seq[-1])
                p = seq[-1]
            else:
                p = seq[i]
                n1, n2 = normal(seq[i - 1], p), normal(p, seq[i + 1])
            nx, ny = n1[0] + n2[0], n1[1] + n2[1]
            length = math.hypot(nx, ny)
            if length < 1e-9:
                nx, ny, length = n1[0], n1[1], 1.0
            nx, ny = nx / length, ny / length
            cos_half = nx * n1[0] + ny * n1[1]
            d = hw / max(cos_half, 0.5)
            out.append((p[0] + sign * nx * d, p[1] + sign * ny * d))
        return out

    left = offset_side(pts, 1)
    right = offset_side(pts, -1)
    if closed:
        return [polygon(left), polygon(right, hole=True)]
    c = Contour(left[0])
    for p in left[1:]:
        c.line(p)
    _cap(c, pts[-1], right[-1], hw, cap)
    for p in reversed(right[:-1]):
        c.line(p)
    _cap(c, pts[0], left[0], hw, cap)
    return [c.oriented(True)]


def _cap(c, centre, to, r, cap):
    """Ends a stroke: the contour stands on one side of centre; a half circle (or a straight butt) to the other
    side. Travelling from the left offset (+normal) to the right one, the half circle turns through the stroke's
    direction, which is 90 degrees before the normal."""
    if cap != 'round':
        c.line(to)
        return
    frm = c.current
    a0 = math.degrees(math.atan2(frm[1] - centre[1], frm[0] - centre[0]))
    c.arc(centre[0], centre[1], r, r, a0, a0 - 180)
    c.segs[-1] = c.segs[-1][:-1] + (to,)


def arc_points(cx, cy, rx, ry, a0, a1, step=4.0):
    n = max(2, int(abs(a1 - a0) / step) + 1)
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]


def bezier_points(p0, c1, c2, p1, n=24):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p1[0],
                    u ** 3 * p0[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p1[1]))
    return out


# ---- output -------------------------------------------------------------------------------------------

def fmt(v):
    s = ('%.3f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def to_path_data(shape):
    """SVG path data in the stored form: absolute M, L, H, V, C and z, commas between numbers,
    one space before each moveto after the first."""
    parts = []
    for contour in shape:
        out = []
        cur = None
        for s in contour.segs:
            if s[0] == 'M':
                out.append('M%s,%s' % (fmt(s[1][0]), fmt(s[1][1])))
            elif s[0] == 'L':
                p = s[1]
                if cur is not None and fmt(p[1]) == fmt(cur[1]) and fmt(p[0]) != fmt(cur[0]):
                    out.append('H%s' % fmt(p[0]))
                elif cur is not None and fmt(p[0]) == fmt(cur[0]) and fmt(p[1]) != fmt(cur[1]):
                    out.append('V%s' % fmt(p[1]))
                elif cur is not None and fmt(p[0]) == fmt(cur[0]) and fmt(p[1]) == fmt(cur[1]):
                    continue
                else:
                    out.append('L%s,%s' % (fmt(p[0]), fmt(p[1])))
            else:
                out.append('C' + ','.join('%s,%s' % (fmt(q[0]), fmt(q[1])) for q in s[1:]))
            cur = s[-1]
        # drop a final line back to the start: z closes it
        if len(out) > 2 and contour.segs[-1][0] == 'L' and contour.segs[-1][1] == contour.segs[0][1]:
            out.pop()
        parts.append(''.join(out) + 'z')
    return ' '.join(parts)
