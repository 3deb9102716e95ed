"""Emotional stickers (types 14-37), each in a 156 x 156 view box."""
import math
from shapes import *


def drop(cx, top, w, h, tilt=0.0):
    """A tear drop with its point at the top."""
    r = w / 2
    cy = top + h - r
    c = Contour((cx, top))
    c.curve((cx + r * 0.25, top + (h - r) * 0.45), (cx + r, cy - r * 0.75), (cx + r, cy))
    c.arc(cx, cy, r, r, 0, 180)
    c.curve((cx - r, cy - r * 0.75), (cx - r * 0.25, top + (h - r) * 0.45), (cx, top))
    c = c.oriented()
    return c.mapped(rotate_about(cx, cy, tilt)) if tilt else c


def question():
    hook = arc_points(78, 52, 32, 32, 195, 380) + bezier_points((108, 63), (96, 76), (78, 78), (78, 100), 12)[1:]
    return stroke(hook, 24) + [circle(78, 134, 14)]


def exclamation():
    bar = rounded_polygon([(60, 6), (96, 6), (86, 106), (70, 106)], 10)
    return [bar, circle(78, 134, 15)]


def at_sign():
    inner = stroke(arc_points(76, 80, 22, 22, 0, 360, 6)[:-1], 13, closed=True)
    outer = arc_points(78, 78, 64, 64, 25, 360) + bezier_points((142, 78), (142, 104), (104, 112), (104, 86), 10)[1:] + [(104, 56)]
    return stroke(outer, 13) + inner


def note_head(cx, cy, s=1.0):
    return ellipse(cx, cy, 25 * s, 17 * s).mapped(rotate_about(cx, cy, -22))


def music():
    stem = rect(76, 10, 12, 116)
    flag = stroke(bezier_points((82, 16), (100, 40), (140, 48), (126, 96), 16), 13)
    return [note_head(54, 126, 1.25), stem] + flag


def music2():
    beam = polygon([(44, 26), (140, 6), (140, 26), (44, 46)])
    return [note_head(30, 126), note_head(118, 108), rect(45, 40, 10, 86), rect(133, 20, 10, 88), beam]


def zed(x, y, s, t):
    """A letter Z of size s with bars t thick."""
    d = t * 1.35
    return [rounded_polygon([(x, y), (x + s, y), (x + s, y + t), (x + d, y + s - t), (x + s, y + s - t),
                             (x + s, y + s), (x, y + s), (x, y + s - t), (x + s - d, y + t), (x, y + t)], 2.5)]


def zzz():
    return zed(6, 88, 62, 15) + zed(74, 48, 44, 12) + zed(122, 14, 30, 9)


def sweat():
    return [drop(96, 8, 56, 92, 12), drop(40, 70, 34, 58, -8), drop(108, 108, 24, 40, 6)]


def vertigo():
    pts = []
    for i in range(0, 200):
        t = i * 0.085
        r = 4 + 6.3 * t
        if r > 71:
            break
        pts.append((78 + r * math.cos(t), 78 + r * math.sin(t)))
    return stroke(pts, 11)


def angry():
    out = []
    for ang in (0, 90, 180, 270):
        pts = bezier_points((98, 12), (86, 64), (90, 68), (144, 58), 24)
        out += [c.mapped(rotate_about(78, 78, ang)) for c in stroke(pts, 15)]
    return out


def lightning():
    return [polygon([(96, 4), (34, 86), (74, 86), (52, 152), (124, 58), (84, 58), (112, 4)])]


def horn_shape(base_x0, base_x1, base_y, tip):
    c = Contour((base_x0, base_y))
    c.curve((base_x0 - 14, base_y - 44), (tip[0] - 8, tip[1] + 50), tip)
    c.curve((tip[0] + 12, tip[1] + 40), (base_x1 - 10, base_y - 40), (base_x1, base_y))
    c.line((base_x0, base_y))
    return c.oriented()


def horn():
    left = horn_shape(22, 66, 152, (10, 4))
    right = left.mapped(mirror_x(78)).reversed()
    return [left.oriented(), right.oriented()]


def band():
    body = round_rect(0, 52, 156, 52, 26)
    pad = round_rect(56, 60, 44, 36, 5, hole=True)
    dots = [circle(x, y, 3.5, hole=True) for x in (26, 40, 116, 130) for y in (70, 86)]
    return [c.mapped(rotate_about(78, 78, -35)) for c in [body, pad] + dots]


def cloud(cx, cy, w, h):
    return bumpy(cx, cy, w / 2 * 0.78, h / 2 * 0.66, 9, 0.28, rot=-100, power=2.4)


def rain():
    return [cloud(78, 44, 148, 80)] + [drop(x, y, 16, 28, 18) for x, y in ((42, 96), (78, 108), (114, 96))]


def tear():
    return [drop(78, 4, 96, 150, 0)]


def sparkle(cx, cy, r, thin=0.22):
    pts = []
    for i in range(8):
        a = math.radians(-90 + i * 45)
        rr = r if i % 2 == 0 else r * thin
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c = Contour(pts[0])
    for i in range(1, 9):
        p = pts[i % 8]
        q = pts[(i - 1) % 8]
        mid = ((p[0] + q[0]) / 2 * 0.6 + cx * 0.4, (p[1] + q[1]) / 2 * 0.6 + cy * 0.4)
        c.curve(mid, mid, p)
    return c.oriented()


def twinkle():
    return [sparkle(62, 92, 60), sparkle(126, 30, 26), sparkle(128, 128, 16)]


def three_dots():
    return [circle(x, 78, 21) for x in (26, 78, 130)]


def beard():
    c = Contour((6, 20))
    c.curve((30, 40), (54, 44), (78, 40))
    c.curve((102, 44), (126, 40), (150, 20))
    c.curve((156, 80), (132, 146), (78, 152))
    c.curve((24, 146), (0, 80), (6, 20))
    mouth = ellipse(78, 82, 26, 12, hole=True)
    return [c.oriented(), mouth]


def three_hearts():
    return [heart(56, 52, 96, 90), heart(124, 14, 52, 48), heart(118, 106, 40, 38)]


def dizzy():
    out = []
    for cx, cy, s in ((46, 48, 1.15), (114, 94, 0.95), (44, 126, 0.6)):
        pts = []
        for i in range(0, 120):
            t = i * 0.1
            r = (2 + 4.6 * t) * s
            if r > 36 * s:
                break
            pts.append((cx + r * math.cos(-t), cy + r * math.sin(-t)))
        out += stroke(pts, 8 * max(s, 0.7))
    return out


def dizzy_stars():
    orbit = []
    ring_pts = arc_points(78, 92, 68, 24, 0, 360, 5)[:-1]
    orbit += stroke(ring_pts, 8, closed=True)
    stars = [star(x, y, 5, 22, 9) for x, y in ((30, 62), (90, 36), (132, 80))]
    return orbit + stars


def lens_ring(shape_outer, shape_inner):
    return [shape_outer.oriented(), shape_inner.oriented(False)]


def glasses(lens_l, lens_r, inner_l, inner_r, extras=()):
    bridge = stroke(bezier_points((66, 64), (72, 54), (84, 54), (90, 64), 8), 8, cap='butt')
    return lens_ring(lens_l, inner_l) + lens_ring(lens_r, inner_r) + bridge + list(extras)


def dollar(cx, cy):
    s = bezier_points((cx + 11, cy - 12), (cx + 4, cy - 18), (cx - 14, cy - 14), (cx - 8, cy - 3), 10)
    s += bezier_points((cx - 8, cy - 3), (cx - 2, cy + 4), (cx + 14, cy + 2), (cx + 9, cy + 12), 10)[1:]
    s += bezier_points((cx + 9, cy + 12), (cx + 4, cy + 19), (cx - 8, cy + 18), (cx - 13, cy + 11), 10)[1:]
    return stroke(s, 6) + [rect(cx - 2.5, cy - 24, 5, 48)]


def dollar_glasses():
    l = round_rect(4, 40, 64, 52, 14)
    r = round_rect(88, 40, 64, 52, 14)
    return glasses(l, r, round_rect(12, 48, 48, 36, 8), round_rect(96, 48, 48, 36, 8),
                   dollar(36, 66) + dollar(120, 66))


def heart_glasses():
    return glasses(heart(36, 38, 66, 60), heart(120, 38, 66, 60), heart(36, 50, 44, 38), heart(120, 50, 44, 38))


def confuss_glasses():
    def spiral(cx, cy):
        pts = [(cx + (2 + 1.4 * a) * math.cos(a), cy + (2 + 1.4 * a) * math.sin(a))
               for a in (i * 0.1 for i in range(0, 170))]
        return stroke(pts, 4)
    return glasses(circle(36, 66, 34), circle(120, 66, 34), circle(36, 66, 27), circle(120, 66, 27),
                   spiral(36, 66) + spiral(120, 66))


def angry_glasses():
    l = rounded_polygon([(4, 44), (66, 62), (62, 98), (10, 98)], 10)
    li = rounded_polygon([(12, 54), (58, 68), (55, 90), (17, 90)], 6)
    return glasses(l, l.mapped(mirror_x(78)).reversed(), li, li.mapped(mirror_x(78)).reversed())


EMOTIONAL = {
    14: question, 15: exclamation, 16: at_sign, 17: music, 18: music2, 19: zzz, 20: sweat, 21: vertigo,
    22: angry, 23: lightning, 24: horn, 25: band, 26: rain, 27: tear, 28: twinkle, 29: three_dots, 30: beard,
    31: three_hearts, 32: dizzy, 33: dizzy_stars, 34: dollar_glasses, 35: heart_glasses, 36: confuss_glasses,
    37: angry_glasses,
}
