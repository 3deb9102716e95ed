"""The editor's palettes: pinking edges, corner styles, borders, shadows, colour buttons and presets, photo
sources, arrange and wash buttons, light and effect thumbnails, balloon bodies, text shadows, and the check box
of the first-start guide sheet."""
import math
import os
import re

from svg import CORAL, INK, LEAF, PAPER, SKY, SUN, TEAL, WOOD, shade
from svg import outline_element as outline
from svg import rect_element as rect
from svg_parts import Doc, arrow, circle, fit, group, path, photo, tile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def _tile_doc(w, h, top=PAPER, pressed=False):
    doc = Doc(w, h)
    doc.add(*tile(doc, 2, 3, w - 4, h - 7, 8, top, pressed=pressed))
    return doc


# ---- Pinking edges: a small page whose whole outline carries the style's motif ----

def _profile(style):
    """(period, depth, f(t) in 0..1 for t in 0..1 of one period) of a pinking style."""
    square = lambda t: 1.0 if t < 0.5 else 0.0  # noqa: E731
    table = {
        0: (8, 0, lambda t: 0),
        1: (6, 2.5, lambda t: 1.0 if 0.25 < t < 0.75 else 0.0),
        2: (5, 3, lambda t: 1 - abs(2 * t - 1)),
        3: (7, 2.5, lambda t: math.sqrt(max(0.0, 1 - (2 * t - 1) ** 2))),
        4: (8, 2.5, lambda t: 0.5 - 0.5 * math.cos(2 * math.pi * t)),
        5: (9, 3, lambda t: 1.0 if 0.3 < t < 0.7 else (0.5 if 0.2 < t < 0.8 else 0.0)),
        6: (6, 3, lambda t: math.sqrt(max(0.0, 1 - (2 * t - 1) ** 2))),
        7: (5, 2, lambda t: abs(math.sin(math.pi * t))),
        8: (8, 3, lambda t: min(1.0, math.floor((1 - abs(2 * t - 1)) * 3) / 2)),
        9: (3, 1.8, square),
        10: (8, 2.5, square),
        11: (7, 2.5, lambda t: 0.0 if t < 0.2 or t > 0.8 else 1 - ((t - 0.5) / 0.3) ** 4),
        12: (40, 0, lambda t: 0),
        13: (40, 2.5, lambda t: math.sin(math.pi * t)),
        14: (10, 3, lambda t: abs(math.sin(math.pi * t)) ** 0.5),
        15: (7, 3, lambda t: 1 - abs(2 * t - 1) ** 0.6),
        16: (16, 2.5, lambda t: 0.5 - 0.5 * math.cos(2 * math.pi * t)),
    }
    return table[style]


def _pinked_page(style, x, y, w, h):
    period, depth, f = _profile(style)
    corners = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    points = []
    for i in range(4):
        (ax, ay), (bx, by) = corners[i], corners[(i + 1) % 4]
        length = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / length, (by - ay) / length
        nx, ny = -uy, ux  # inward for a clockwise outline in screen coordinates
        steps = max(2, int(length * 3))
        for s in range(steps):
            d = length * s / steps
            t = (d % period) / period if period else 0
            inset = depth * f(t)
            points.append((ax + ux * d + nx * inset, ay + uy * d + ny * inset))
    d = "M" + " L".join("%.2f %.2f" % p for p in points) + " Z"
    if style == 12:  # cut corners
        c = 5
        d = "M%g %g H%g L%g %g V%g L%g %g H%g L%g %g V%g Z" % (x + c, y, x + w - c, x + w, y + c, y + h - c,
                                                                 x + w - c, y + h, x + c, x, y + h - c, y + c)
    return d


def pinking(style):
    doc = _tile_doc(48, 56)
    page = _pinked_page(style, 10, 10, 28, 34)
    doc.add(path(page, "#FFFFFF", stroke=INK, width=0.8, extra='stroke-opacity="0.5"'))
    doc.add(*photo(15, 15, 18, 18), rect(15, 35, 18, 4, shade(WOOD, 0.4), 1))
    return doc.svg()


# ---- Corner styles ----

def corner(index):
    doc = _tile_doc(48, 56)
    radius, cut = [(0, 0), (5, 0), (3, 0), (0, 4), (0, 3), (5, 0), (0, 5)][index]
    whole = index in (1, 3)
    single = index in (5, 6)
    doc.add(rect(9, 11, 30, 32, "#FFFFFF", 5 if index == 1 else 0, 'stroke="%s" stroke-opacity="0.35"' % INK))
    cells = [(12, 14, 24, 26)] if single else [(12, 14, 11, 12), (25, 14, 11, 12), (12, 28, 11, 12),
                                              (25, 28, 11, 12)]
    colours = [SKY, CORAL, SUN, LEAF]
    for i, (cx, cy, cw, ch) in enumerate(cells):
        r = 0 if whole else radius
        c = 0 if whole else cut
        if c:
            d = "M%g %g H%g L%g %g V%g L%g %g H%g L%g %g V%g Z" % (cx + c, cy, cx + cw - c, cx + cw, cy + c,
                                                                     cy + ch - c, cx + cw - c, cy + ch, cx + c, cx,
                                                                     cy + ch - c, cy + c)
            doc.add(path(d, colours[i]))
        else:
            doc.add(rect(cx, cy, cw, ch, colours[i], r))
    if index == 3:  # the page's own corners cut
        for px, py, dx, dy in ((9, 11, 1, 1), (39, 11, -1, 1), (9, 43, 1, -1), (39, 43, -1, -1)):
            doc.add(path("M%g %g L%g %g L%g %g Z" % (px, py, px + 5 * dx, py, px, py + 5 * dy), shade(PAPER, -0.1)))
    return doc.svg()


# ---- Borders: which frame the arrows change ----

def border(index, selected):
    doc = Doc(61, 56)
    doc.add(*tile(doc, 2, 3, 57, 49, 8, CORAL if selected else PAPER, pressed=selected))
    frame = "#FFFFFF" if selected else shade(INK, 0.45)
    thin = shade(frame, -0.1) if selected else "#CFCAC0"
    x, y, w, h = 16, 11, 29, 33
    doc.add(rect(x, y, w, h, thin, 1))
    outer, inner, bottom = (3.5, 1, 3) if index == 1 else (1.5, 3, 3) if index == 2 else (1.5, 1, 9)
    heavy = {1: "outer", 2: "inner", 3: "bottom"}[index]
    doc.add(rect(x, y, w, h, frame if heavy == "outer" else thin, 1))
    ix, iy = x + outer, y + outer
    iw, ih = w - 2 * outer, h - 2 * outer - bottom
    doc.add(rect(ix, iy, iw, ih, frame if heavy == "inner" else thin))
    doc.add(rect(ix + 1, iy + 1, (iw - inner) / 2 - 1, ih - 2, SKY),
            rect(ix + (iw + inner) / 2, iy + 1, (iw - inner) / 2 - 1, ih - 2, LEAF))
    if heavy == "bottom":
        doc.add(rect(x, y + h - bottom - outer, w, bottom, frame, 0, 'opacity="0.9"'))
    return doc.svg()


def step_button(up, pressed):
    doc = Doc(44, 55)
    doc.add(*tile(doc, 2, 4, 40, 46, 9, TEAL if pressed else PAPER, pressed=pressed))
    colour = "#FFFFFF" if pressed else shade(INK, 0.2)
    doc.add(path("M13 %g L22 %g L31 %g" % ((30, 21, 30) if up else (23, 32, 23)), stroke=colour, width=4))
    return doc.svg()


# ---- Shadows (frame, balloon and sticker): None, Grow, Side, Copy and their inner forms ----

def _shadowed(doc, shape, style):
    """`shape` draws the body with a fill; the style adds its shadow."""
    parts = []
    if style == 1:
        parts.append(shape("#000000", 'opacity="0.45" filter="url(#blur)"'))
    elif style == 2:
        parts.append(shape("#000000", 'opacity="0.45" transform="translate(3 3)" filter="url(#blur)"'))
    elif style == 3:
        parts.append(shape("#000000", 'opacity="0.7" transform="translate(3 3)"'))
    parts.append(shape(SKY, ""))
    if style >= 4:
        clip = doc.clip(shape("#000", ""))
        inner = {4: 'filter="url(#blur)" stroke-width="5"', 5: 'transform="translate(2.5 2.5)" filter="url(#blur)"'
                 ' stroke-width="4"', 6: 'transform="translate(2.5 2.5)" stroke-width="3"'}[style]
        parts.append('<g clip-path="%s">%s</g>' % (clip, shape("none", 'stroke="#000000" stroke-opacity="0.6" ' +
                                                                inner)))
    return parts


def _blur(doc):
    doc.defs.append('<filter id="blur" x="-50%" y="-50%" width="200%" height="200%">'
                    '<feGaussianBlur stdDeviation="1.6"/></filter>')


def shadow(style, kind):
    doc = _tile_doc(42, 56)
    _blur(doc)
    if kind == "frame":
        def shape(fill, extra):
            return rect(11, 15, 20, 22, fill, 2, extra)
    elif kind == "balloon":
        def shape(fill, extra):
            return path("M21 15 C28 15 32 18.5 32 23 C32 27.5 28 31 21 31 L19 31 L13 36 L15 30 C12 28.5 10 26 10 23 "
                        "C10 18.5 14 15 21 15 Z", fill, extra=extra)
    else:
        def shape(fill, extra):
            return path(_star(21, 26, 12, 5.2), fill, extra=extra)
    doc.add(*_shadowed(doc, shape, style))
    return doc.svg()


def _star(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / n
        pts.append("%.2f %.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


# ---- Colour buttons: the picker button of each colour palette, and the item presets ----

def _wheel(doc, cx, cy, r, hole):
    parts = []
    for i in range(12):
        a0 = 2 * math.pi * i / 12 - math.pi / 2
        a1 = a0 + 2 * math.pi / 12 + 0.02
        colour = "hsl(%d, 78%%, 58%%)" % (i * 30)
        parts.append(path("M%.2f %.2f L%.2f %.2f A%g %g 0 0 1 %.2f %.2f Z" %
                          (cx, cy, cx + r * math.cos(a0), cy + r * math.sin(a0), r, r, cx + r * math.cos(a1),
                           cy + r * math.sin(a1)), colour))
    parts.append(circle(cx, cy, hole, "#FFFFFF", stroke=INK, width=0.6, extra='stroke-opacity="0.3"'))
    return parts


def picker_button(glyph):
    doc = Doc(50, 50)
    doc.add(rect(5, 6, 40, 40, "#000000", 4, 'opacity="0.5"'), rect(5, 5, 40, 40, "#1C1C1C", 4))
    doc.add(*_wheel(doc, 25, 25, 18, 9))
    doc.add(*glyph())
    return doc.svg()


def _balloon_small(body, edge=None, edge_width=1.4):
    d = "M25 18.5 C30 18.5 32.5 21 32.5 24.2 C32.5 27.4 30 30 25 30 L23.8 30 L20 33.5 L21 29.5 C18.6 28.6 17.5 26.6 " \
        "17.5 24.2 C17.5 21 20 18.5 25 18.5 Z"
    return path(d, body, stroke=edge, width=edge_width) if edge else path(d, body)


PICKER_GLYPHS = {
    "colorBorder": lambda: [rect(19, 19, 12, 12, "none", 0.5, 'stroke="%s" stroke-width="2.5"' % INK)],
    "colorCell": lambda: [rect(20, 20, 10, 10, SKY, 1)],
    "colorBalloon": lambda: [_balloon_small(CORAL)],
    "colorEdge": lambda: [_balloon_small("#FFFFFF", INK, 1.8)],
    "colorText": lambda: [path("M21 30 L25 19.5 L29 30 M22.6 26.2 H27.4", stroke=INK, width=1.8)],
}

PRESETS = [((255, 255, 255), (255, 255, 255), (0, 0, 0), False), ((0, 0, 0), (0, 0, 0), (255, 255, 255), False),
           ((255, 255, 255), (0, 0, 0), (0, 0, 0), True), ((0, 0, 0), (255, 255, 255), (255, 255, 255), True),
           ((152, 152, 152), (255, 255, 255), (255, 255, 255), True),
           ((102, 204, 51), (255, 255, 255), (255, 255, 255), True),
           ((255, 102, 0), (255, 255, 255), (255, 255, 255), True), ((255, 0, 0), (0, 0, 0), (0, 0, 0), True),
           ((102, 0, 255), (255, 255, 0), (255, 255, 0), True), ((102, 0, 255), (255, 0, 0), (255, 0, 0), True)]


def _hex(rgb):
    return "#%02X%02X%02X" % rgb


def preset(index, sticker):
    body, edge, text, edge_visible = PRESETS[index]
    doc = Doc(50, 50)
    doc.add(rect(5, 6, 40, 40, "#000000", 4, 'opacity="0.5"'), rect(5, 5, 40, 40, "#8E8A84", 4),
            rect(6, 6, 38, 17, "#FFFFFF", 3, 'opacity="0.2"'))
    stroke = _hex(edge) if edge_visible else None
    if sticker:
        doc.add(path(_star(25, 26, 14, 6.1), _hex(body), stroke=stroke, width=2.2 if stroke else 1))
    else:
        d = "M25 13 C34 13 38 17.5 38 23 C38 28.5 34 33 25 33 L23 33 L16 38.5 L18 32 C14 30.5 12 27 12 23 " \
            "C12 17.5 16 13 25 13 Z"
        doc.add(path(d, _hex(body), stroke=stroke, width=2 if stroke else 1))
        for x in (20, 25, 30):
            doc.add(circle(x, 23, 1.7, _hex(text)))
    return doc.svg()


# ---- Photo palettes ----

def _glyph_tile(w, h, draw, top=PAPER):
    doc = _tile_doc(w, h, top)
    doc.add(*draw(doc))
    return doc.svg()


def _ink(width=2.2):
    return dict(stroke=shade(INK, 0.15), width=width)


def source_camera(doc):
    return [path("M20 21 H25 L28 17 H36 L39 21 H44 Q46 21 46 23 V37 Q46 39 44 39 H20 Q18 39 18 37 V23 Q18 21 20 21 Z",
                 shade(INK, 0.3)), circle(32, 30, 6, SKY, stroke="#FFFFFF", width=2), circle(41.5, 24.5, 1.2, SUN)]


def source_album(doc):
    return [rect(22, 15, 22, 18, "#FFFFFF", 1, 'stroke="%s" stroke-opacity="0.3" transform="rotate(-8 33 24)"' % INK),
            rect(19, 19, 26, 21, "#FFFFFF", 1, 'stroke="%s" stroke-opacity="0.4"' % INK)] + photo(21, 21, 22, 17)


def source_paste(doc):
    return [rect(21, 15, 22, 27, WOOD, 2), rect(26, 12, 12, 6, shade(INK, 0.3), 2),
            rect(24, 20, 16, 18, "#FFFFFF", 1)] + photo(26, 22, 12, 10) + [
        path("M26 35 H38", stroke=shade(INK, 0.4), width=1.2)]


def show_eye(doc, crossed=False):
    parts = [path("M16 28 Q32 14 48 28 Q32 42 16 28 Z", "#FFFFFF", **_ink(2)), circle(32, 28, 5.5, TEAL),
             circle(32, 28, 2.2, INK)]
    if crossed:
        parts.append(path("M19 40 L45 16", stroke=CORAL, width=3.2))
    return parts


def remove_bin(doc):
    return [path("M24 22 H40 L38.5 41 Q38.3 43 36.3 43 H27.7 Q25.7 43 25.5 41 Z", "none", **_ink(2.2)),
            path("M21 22 H43 M28.5 22 V18.5 H35.5 V22 M29 27 V38 M35 27 V38", **_ink(2)),
            path("M44 14 L50 20 M50 14 L44 20", stroke=CORAL, width=2.4)]


ARRANGE = {
    "Revert": lambda d: [path("M18 30 A9 9 0 1 0 21 22.5", **_ink(2.6)), path("M17 18.5 L21 23 L25.5 19.5", **_ink(2.6))],
    "Horizontal": lambda d: [path("M26 14 V42", stroke=CORAL, width=1.6, extra='stroke-dasharray="3 2"'),
                             path("M22 20 L13 28 L22 36 Z", shade(INK, 0.2)), path("M30 20 L39 28 L30 36 Z", SKY)],
    "Rotate": lambda d: [rect(16, 20, 15, 18, SKY, 1), path("M22 16 A12 12 0 0 1 37 28", **_ink(2.4)),
                         path("M33 26 L37 29 L40 24.5", **_ink(2.4))],
    "Vertical": lambda d: [path("M12 28 H40", stroke=CORAL, width=1.6, extra='stroke-dasharray="3 2"'),
                           path("M18 24 L26 14 L34 24 Z", shade(INK, 0.2)), path("M18 32 L26 42 L34 32 Z", SKY)],
    "Rotate-10": lambda d: [path("M33 20 A10 10 0 1 0 34 33", **_ink(2.4)), path("M29 17 L33 20.5 L29.5 24", **_ink(2.4)),
                            path("M22 26 V32 M25 26 V32", stroke=CORAL, width=1.6)],
    "Rotate10": lambda d: [path("M19 20 A10 10 0 1 1 18 33", **_ink(2.4)), path("M23 17 L19 20.5 L22.5 24", **_ink(2.4)),
                           path("M27 26 V32 M30 26 V32", stroke=CORAL, width=1.6)],
    "zoomin": lambda d: [circle(23, 25, 8.5, "#FFFFFF", **_ink(2.4)), path("M29.5 31.5 L37 39", **_ink(3.2)),
                         path("M19 25 H27 M23 21 V29", stroke=CORAL, width=2.2)],
    "zoomout": lambda d: [circle(23, 25, 8.5, "#FFFFFF", **_ink(2.4)), path("M29.5 31.5 L37 39", **_ink(3.2)),
                          path("M19 25 H27", stroke=CORAL, width=2.2)],
}

MOVES = {"pleft": (29, 28, 13, 28), "pright": (14, 28, 30, 28), "pup": (21.5, 36, 21.5, 19),
         "pdown": (21.5, 19, 21.5, 36)}


def move_button(name):
    doc = _tile_doc(43, 55)
    x1, y1, x2, y2 = MOVES[name]
    doc.add(arrow(x1, y1, x2, y2, shade(INK, 0.15), 3, 7))
    return doc.svg()


def wash(kind):
    doc = _tile_doc(52, 55)
    doc.add(*photo(12, 12, 28, 30))
    if kind == "instantBlack":
        doc.add(rect(12, 12, 28, 30, doc.gradient([(0, "#000000", 0), (1, "#000000", 0.85)])))
    elif kind == "instantWhite":
        doc.add(rect(12, 12, 28, 30, doc.gradient([(0, "#FFFFFF", 0), (1, "#FFFFFF", 0.9)])))
    elif kind == "instantColor":
        doc.add(rect(12, 12, 28, 30, doc.gradient([(0, "#FF00AA", 0), (0.5, "#FFB000", 0.45), (1, "#7A3CFF", 0.8)])))
    else:
        doc.add(path("M14 40 L38 14", stroke=CORAL, width=2.4))
    doc.add(outline(12, 12, 28, 30, 0, 0.4))
    return doc.svg()


def light(kind):
    doc = _tile_doc(64, 56)
    palette = {"lx_normal": (SKY, LEAF, SUN, None), "lx_light": (shade(SKY, 0.45), shade(LEAF, 0.45), "#FFF3B0", None),
               "lx_dark": (shade(SKY, -0.45), shade(LEAF, -0.45), shade(SUN, -0.4), None),
               "lx_contrast": (shade(SKY, -0.15), shade(LEAF, -0.35), "#FFE066", None)}[kind]
    doc.add(*photo(14, 12, 36, 30, palette[0], palette[1], palette[2]))
    if kind == "lx_contrast":
        doc.add(path("M14 12 H32 V42 H14 Z", "#FFFFFF", extra='opacity="0.18"'))
    doc.add(outline(14, 12, 36, 30, 0, 0.4))
    return doc.svg()


# ---- Effects: one little landscape per effect, in that effect's colours ----

def _mix(a, b, t):
    ra, ga, ba = (int(a[i:i + 2], 16) for i in (1, 3, 5))
    rb, gb, bb = (int(b[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (round(ra + (rb - ra) * t), round(ga + (gb - ga) * t), round(ba + (bb - ba) * t))


def _grey(c):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    y = round(0.3 * r + 0.59 * g + 0.11 * b)
    return "#%02X%02X%02X" % (y, y, y)


EFFECTS = [
    ("nfx_original", None, 0), ("nfx_bw", "grey", 0), ("nfx_sepia", "#A0703C", 0.55), ("nfx_xpro", "#E8E040", 0.3),
    ("nfx_vintage", "#D9963A", 0.35), ("nfx_faded", "#FFFFFF", 0.4), ("nfx_sunny", "#FFD23A", 0.35),
    ("nfx_winter", "#7FB6FF", 0.4), ("nfx_creamy", "#FFE9C0", 0.45), ("nfx_country", "#9A8A3A", 0.35),
    ("nfx_olive", "#7A8A2A", 0.45), ("nfx_cherry", "#E0304A", 0.35), ("nfx_burn", "#B0400A", 0.45),
    ("nfx_mystic", "#6A3AB0", 0.4), ("nfx_dream", "#FFC0E0", 0.45), ("nfx_cocktail", "#D040A0", 0.35),
    ("nfx_emerald", "#20A070", 0.4), ("nfx_kelvin", "#FF8A20", 0.4), ("nfx_brannan", "#807060", 0.45),
    ("nfx_hefe", "#E08A30", 0.3), ("nfx_cyan", "#00C8E0", 0.5), ("nfx_yellow", "#F0E000", 0.5),
    ("nfx_magenta", "#E000C0", 0.5), ("nfx_poster", "poster", 0), ("nfx_random", "random", 0),
]


def effect(name, tint, amount):
    doc = Doc(52, 56)
    doc.add(rect(3, 5, 46, 46, "#000000", 3, 'opacity="0.35"'), rect(3, 4, 46, 46, "#FFFFFF", 3))
    if tint == "random":
        doc.add(rect(7, 8, 38, 38, CORAL, 6), rect(7, 8, 38, 16, "#FFFFFF", 6, 'opacity="0.2"'))
        for x, y in ((16, 17), (26, 27), (36, 37), (36, 17), (16, 37)):
            doc.add(circle(x, y, 3, "#FFFFFF"))
        return doc.svg()
    sky, hill, sun = SKY, LEAF, SUN
    if tint == "grey":
        sky, hill, sun = _grey(sky), _grey(hill), _grey(sun)
    elif tint == "poster":
        sky, hill, sun = "#2E7FD0", "#2E9A2E", "#FFD000"
    elif tint:
        sky, hill, sun = _mix(sky, tint, amount), _mix(hill, tint, amount), _mix(sun, tint, amount * 0.6)
    doc.add(*photo(7, 8, 38, 38, sky, hill, sun))
    if tint == "poster":
        doc.add(path("M7 30 H45", stroke="#1A4A80", width=1.2), path("M7 38 H45", stroke="#1A5A1A", width=1.2))
    if name in ("nfx_burn", "nfx_vintage", "nfx_brannan", "nfx_mystic"):
        doc.add(rect(7, 8, 38, 38, doc.gradient([(0.55, "#000000", 0), (1, "#000000", 0.55)], radial=True)))
    return doc.svg()


# ---- Balloon bodies, from the item outlines the model draws ----

def _outlines():
    source = open(os.path.join(ROOT, "model", "balloon", "item_outlines.cpp")).read()
    entries = re.findall(r"// (\d+) (\S+)\n((?:\s*\"[^\"]*\"\n?)+)", source)
    return {int(i): "".join(re.findall(r"\"([^\"]*)\"", body)) for i, _, body in entries}


def balloon(index, outlines):
    doc = Doc(52, 56)
    doc.add(rect(3, 5, 46, 46, "#000000", 8, 'opacity="0.3"'), rect(3, 4, 46, 46, shade(TEAL, -0.2), 8),
            rect(5, 5, 42, 18, "#FFFFFF", 7, 'opacity="0.15"'))
    d = outlines.get(index, "")
    if not d:  # the text box
        doc.add(rect(11, 14, 30, 25, "#FFFFFF", 2, 'stroke="%s" stroke-width="1.2" stroke-dasharray="3 2"' % INK))
        doc.add(path("M18 20 H34 M26 20 V33", stroke=INK, width=2.4))
        return doc.svg()
    transform, scale = fit(d, 8, 10, 36, 34)
    doc.add(group(path(d, "#FFFFFF", stroke=INK, width=2.5 / scale), transform))
    return doc.svg()


# ---- Text shadows: None, Grow, Side, Copy, Outline ----

def text_shadow(index):
    doc = _tile_doc(52, 56)
    _blur(doc)
    letter = "M14 40 L24 14 H28 L38 40 M17.8 31 H34.2"
    styles = {
        0: [],
        1: [path(letter, stroke="#000000", width=4, extra='filter="url(#blur)" opacity="0.8"')],
        2: [path(letter, stroke="#000000", width=3.4, extra='transform="translate(2 2)" filter="url(#blur)" opacity="0.7"')],
        3: [path(letter, stroke="#000000", width=3.4, extra='transform="translate(2.2 2.2)" opacity="0.8"')],
        4: [path(letter, stroke="#000000", width=7)],
    }
    doc.add(*styles[index])
    doc.add(path(letter, stroke=SUN if index else shade(INK, 0.2), width=3.4))
    return doc.svg()


# ---- The first-start sheet's check box ----

def check(on):
    doc = Doc(26, 26)
    doc.add(*tile(doc, 2, 2, 22, 21, 5, TEAL if on else PAPER, pressed=on))
    if on:
        doc.add(path("M7.5 13 L11.5 17 L19 8.5", stroke="#FFFFFF", width=3))
    return doc.svg()


def write_all(folder, write):
    for style in range(17):
        write(folder, "pinking_%d" % style, pinking(style))
    for index in range(7):
        write(folder, "corner_%02d" % index, corner(index))
    for index in (1, 2, 3):
        write(folder, "Border%02d" % index, border(index, False))
        write(folder, "Border%02d_s" % index, border(index, True))
    write(folder, "down", step_button(False, False))
    write(folder, "downUp", step_button(False, True))
    write(folder, "up", step_button(True, False))
    write(folder, "upUp", step_button(True, True))
    for style in range(7):
        write(folder, "FrameShadow%02d" % (style + 1), shadow(style, "frame"))
        write(folder, "BalloonShadow%02d" % (style + 1), shadow(style, "balloon"))
        write(folder, "StickerShadow%02d" % (style + 1), shadow(style, "sticker"))
    for name, glyph in PICKER_GLYPHS.items():
        write(folder, name, picker_button(glyph))
    for index in range(10):
        write(folder, "balloon_color_%d" % (index + 1), preset(index, False))
        write(folder, "sticker_color_%02d" % (index + 1), preset(index, True))
    write(folder, "sourcecamera", _glyph_tile(64, 56, source_camera))
    write(folder, "sourcealbum", _glyph_tile(64, 56, source_album))
    write(folder, "sourcepaste", _glyph_tile(64, 56, source_paste))
    write(folder, "show", _glyph_tile(64, 56, show_eye))
    write(folder, "hide", _glyph_tile(64, 56, lambda d: show_eye(d, True)))
    write(folder, "Remove", _glyph_tile(64, 56, remove_bin))
    for name, draw in ARRANGE.items():
        write(folder, name, _glyph_tile(52, 55, draw))
    for name in MOVES:
        write(folder, name, move_button(name))
    for name in ("instantBlack", "instantWhite", "instantNone", "instantColor"):
        write(folder, name, wash(name))
    for name in ("lx_normal", "lx_light", "lx_dark", "lx_contrast"):
        write(folder, name, light(name))
    for name, tint, amount in EFFECTS:
        write(folder, name, effect(name, tint, amount))
    outlines = _outlines()
    for index in range(14):
        write(folder, "balloon_%d" % index, balloon(index, outlines))
    for index, name in enumerate(("fontShadowNone", "fontShadowCenter", "fontShadowSide", "fontShadowSolid",
                                  "fontShadowOutline")):
        write(folder, name, text_shadow(index))
    write(folder, "check_off", check(False))
    write(folder, "check_on", check(True))
