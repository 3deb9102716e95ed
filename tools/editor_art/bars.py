"""The editor's bars: the stage tab bars' backgrounds and tab icons, the shake button, the tool bars' buttons and
the backgrounds of the tool and palette slide views."""
import math

from svg import BAR, CORAL, LEAF, PAPER, SKY, SUN, TEAL, WOOD, shade
from svg import outline_element as outline
from svg import rect_element as rect
from svg_parts import GLYPH, GLYPH_ON, Doc, arrow, circle, path, photo, tile


def bar_background(name_colour_top, name_colour_bottom, height=74):
    doc = Doc(320, height)
    fill = doc.gradient([(0, name_colour_top), (1, name_colour_bottom)])
    doc.add(rect(0, 0, 320, height, fill), rect(0, 0, 320, 1, "#FFFFFF", 0, 'opacity="0.18"'),
            rect(0, 1, 320, 1, "#000000", 0, 'opacity="0.25"'))
    return doc.svg()


def shadow_above():
    """bgBarShadowR: the shadow a bottom bar casts upwards, 320 x 6, darkest at the bar."""
    doc = Doc(320, 6)
    doc.add(rect(0, 0, 320, 6, doc.gradient([(0, "#000000", 0), (1, "#000000", 0.45)])))
    return doc.svg()


def tab_menu():
    """tabMenu: a tab button's stretchable background, 81 x 43 (40-point caps)."""
    doc = Doc(81, 43)
    doc.add(rect(0, 0, 81, 43, doc.gradient([(0, "#3C3C3C"), (0.5, "#262626"), (1, BAR)])),
            rect(0, 0, 81, 1, "#FFFFFF", 0, 'opacity="0.15"'),
            rect(0, 0, 1, 43, "#FFFFFF", 0, 'opacity="0.08"'),
            rect(80, 0, 1, 43, "#000000", 0, 'opacity="0.6"'))
    return doc.svg()


# ---- Tab icons (40 x 34): off in light grey, on in colour with a glow ----

def _tab_icon(draw, on):
    doc = Doc(40, 34)
    colour = GLYPH_ON if on else "#A9A6A0"
    if on:
        doc.add(circle(20, 17, 16, doc.gradient([(0, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)], radial=True)))
    doc.add(*draw(colour, on))
    return doc.svg()


def _frame_glyph(c, on):
    return [rect(7, 5, 26, 24, "none", 2, 'stroke="%s" stroke-width="3"' % c),
            rect(12, 10, 16, 14, CORAL if on else "#6C6A66", 1)]


def _photo_glyph(c, on):
    parts = [rect(7, 6, 26, 22, c, 2)]
    parts += photo(9, 8, 22, 18, SKY if on else "#7A8A96", LEAF if on else "#6E7A66", SUN if on else "#9A9486")
    return parts


def _balloon_glyph(c, on):
    return [path("M20 5 C30 5 35 10 35 15.5 C35 21 30 25.5 20 25.5 C18 25.5 16 25.2 14.5 24.8 L8 29 L10 23 "
                 "C6.5 21 5 18.5 5 15.5 C5 10 10 5 20 5 Z", TEAL if on else "none", stroke=c, width=2.2),
            circle(14, 15.5, 1.6, c), circle(20, 15.5, 1.6, c), circle(26, 15.5, 1.6, c)]


def _star_points(cx, cy, outer, inner, n=5, turn=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / n
        pts.append("%.2f %.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


def _sticker_glyph(c, on):
    return [path(_star_points(20, 17.5, 13, 5.6), SUN if on else "none", stroke=c, width=2.2)]


def _camera_glyph(c, on):
    return [path("M9 11 H14 L16.5 7.5 H23.5 L26 11 H31 Q33 11 33 13 V25 Q33 27 31 27 H9 Q7 27 7 25 V13 Q7 11 9 11 Z",
                 "none", stroke=c, width=2.2), circle(20, 18.5, 4.6, "none", stroke=c, width=2.2),
            path("M33 5 V11 M30 8 H36", stroke=CORAL, width=2.4)]


def tab_icons():
    out = {}
    for name, draw in (("tabFrame", _frame_glyph), ("tabPhoto", _photo_glyph), ("tabBalloon", _balloon_glyph),
                       ("tabSticker", _sticker_glyph)):
        out[name] = _tab_icon(draw, False)
        out[name + "On"] = _tab_icon(draw, True)
    out["tabCamera"] = _tab_icon(_camera_glyph, True)
    return out


def shake_button():
    """btTapShakeOn: 88 x 52, a coral pill that stands above the Shake tab bar, a phone shaking on it."""
    doc = Doc(88, 52)
    doc.add(*tile(doc, 3, 4, 82, 44, 22, CORAL))
    doc.add(rect(36, 12, 16, 26, "#FFFFFF", 3), rect(38.5, 15, 11, 18, CORAL, 1),
            circle(44, 35.5, 1.2, CORAL))
    for side in (-1, 1):
        x = 44 + side * 15
        doc.add(path("M%g 16 Q%g 25 %g 34" % (x, x + side * 4, x), stroke="#FFFFFF", width=2.2),
                path("M%g 19 Q%g 25 %g 31" % (x + side * 6, x + side * 9, x + side * 6), stroke="#FFFFFF", width=2))
    return doc.svg()


# ---- Tool bar buttons (30 x 40): light pictograms on the dark tool bar ----

def _tool(draw):
    doc = Doc(30, 40)
    doc.add(*draw(doc))
    return doc.svg()


def _g(width=2):
    return dict(stroke=GLYPH, width=width)


def _handles(doc):
    return [rect(4, 8, 22, 22, "none", 1, 'stroke="%s" stroke-width="1.5"' % GLYPH),
            path("M15 8 V30 M4 19 H26", **_g(1.5)),
            circle(15, 19, 3.4, CORAL, stroke=GLYPH, width=1.2), circle(15, 8, 2.6, CORAL), circle(26, 19, 2.6, CORAL)]


def _pinking(doc):
    teeth = "M3 12 " + " ".join("L%g %g L%g 12" % (5 + 4 * i, 8, 7 + 4 * i) for i in range(6))
    return [path(teeth + " V31 H3 Z", "none", **_g(1.8)), rect(8, 16, 14, 11, SKY, 1)]


def _corner(doc):
    return [path("M5 30 V16 Q5 8 13 8 H26", **_g(2.6)), circle(11.5, 14.5, 2, CORAL)]


def _border(doc):
    return [rect(3, 7, 24, 25, "none", 1, 'stroke="%s" stroke-width="3.4"' % GLYPH),
            rect(9, 13, 12, 13, SKY, 0.5), arrow(15, 4, 15, 9, CORAL, 1.5, 3)]


def _frame_shadow(doc):
    return [rect(9, 13, 17, 18, "#000000", 2, 'opacity="0.55"'), rect(5, 9, 17, 18, GLYPH, 2),
            rect(8, 12, 11, 12, SKY, 1)]


def _colour(doc):
    parts = []
    colours = [CORAL, SUN, LEAF, TEAL, SKY, "#9B7FD1"]
    for i, colour in enumerate(colours):
        a0 = 2 * math.pi * i / 6 - math.pi / 2
        a1 = a0 + 2 * math.pi / 6
        parts.append(path("M15 20 L%.2f %.2f A11 11 0 0 1 %.2f %.2f Z" %
                          (15 + 11 * math.cos(a0), 20 + 11 * math.sin(a0), 15 + 11 * math.cos(a1),
                           20 + 11 * math.sin(a1)), colour))
    parts.append(circle(15, 20, 11, "none", stroke=GLYPH, width=1.4))
    parts.append(circle(15, 20, 3.2, GLYPH))
    return parts


def _pattern(doc):
    parts = [rect(4, 9, 22, 22, WOOD, 2)]
    for row in range(3):
        for col in range(3):
            if (row + col) % 2 == 0:
                parts.append(circle(8 + 7 * col, 13 + 7 * row, 2.2, PAPER))
    parts.append(outline(4, 9, 22, 22, 2, 0.6, GLYPH))
    return parts


def _camera(doc):
    return [path("M5 14 H9 L11 11 H19 L21 14 H25 Q27 14 27 16 V27 Q27 29 25 29 H5 Q3 29 3 27 V16 Q3 14 5 14 Z",
                 "none", **_g(2)), circle(15, 21.5, 4.3, "none", **_g(2)), circle(23.5, 17.2, 1, GLYPH)]


def _arrange(doc):
    return [rect(5, 9, 20, 20, "none", 1, 'stroke="%s" stroke-width="1.4" stroke-dasharray="2.5 2"' % GLYPH),
            arrow(15, 19, 15, 7.5, GLYPH, 1.8, 3.2), arrow(15, 19, 15, 30.5, GLYPH, 1.8, 3.2),
            arrow(15, 19, 3.5, 19, GLYPH, 1.8, 3.2), arrow(15, 19, 26.5, 19, GLYPH, 1.8, 3.2)]


def _remove(doc):
    return [rect(7, 12, 16, 19, "none", 2, 'stroke="%s" stroke-width="2"' % GLYPH),
            path("M4.5 12 H25.5 M12 12 V8.5 H18 V12 M12 16 V27 M18 16 V27", **_g(1.8))]


def _gradient(doc):
    wash = doc.gradient([(0, "#000000", 0), (1, "#000000", 0.8)])
    return photo(4, 9, 22, 22) + [rect(4, 9, 22, 22, wash), outline(4, 9, 22, 22, 1, 0.7, GLYPH)]


def _light(doc):
    rays = " ".join("M%.2f %.2f L%.2f %.2f" % (15 + 8 * math.cos(a), 20 + 8 * math.sin(a), 15 + 12 * math.cos(a),
                                              20 + 12 * math.sin(a))
                    for a in (i * math.pi / 4 for i in range(8)))
    return [circle(15, 20, 5.5, SUN, stroke=GLYPH, width=1.2), path(rays, **_g(1.8))]


def _filters(doc):
    return [circle(11, 16, 7, CORAL, extra='opacity="0.8"'), circle(19, 16, 7, SKY, extra='opacity="0.8"'),
            circle(15, 23, 7, SUN, extra='opacity="0.8"'), circle(15, 19, 11.5, "none", **_g(1.2))]


def _balloon(doc):
    return [path("M15 9 C22 9 26 12.5 26 17 C26 21.5 22 25 15 25 L13.5 25 L8 30 L9.5 24 C6 22.5 4 20 4 17 "
                 "C4 12.5 8 9 15 9 Z", "none", **_g(2)), path("M15 12 V19 M11.5 15.5 H18.5", stroke=CORAL, width=2)]


def _alpha(doc):
    return [rect(3, 11, 16, 16, GLYPH, 2), rect(11, 15, 16, 16, GLYPH, 2, 'opacity="0.45"'),
            outline(11, 15, 16, 16, 2, 0.8, GLYPH)]


def _shadow(doc):
    body = "M15 9 C22 9 26 12.5 26 17 C26 21.5 22 25 15 25 C8 25 4 21.5 4 17 C4 12.5 8 9 15 9 Z"
    return [path(body, "#000000", extra='transform="translate(2.5 3)" opacity="0.6"'), path(body, GLYPH)]


def _font(doc):
    return [path("M6 30 L14 8 H16 L24 30 M9.2 22 H20.8", **_g(2.4)), path("M24 10 H28 M26 10 V17", stroke=CORAL,
                                                                            width=1.6)]


def _outline_font(doc):
    return [path("M6 30 L14 8 H16 L24 30 M9.2 22 H20.8", stroke="#000000", width=5.5),
            path("M6 30 L14 8 H16 L24 30 M9.2 22 H20.8", **_g(2.4))]


def _font_size(doc):
    return [path("M2 30 L8.5 14 H10 L16.5 30 M4.6 25 H13.9", **_g(1.8)),
            path("M14 30 L20.5 8 H22.5 L29 30 M16.5 23 H26.5", **_g(2.4))]


def _symbol(doc):
    return [path(_star_points(15, 20, 11, 4.8), "none", **_g(2)), path("M24 7 V13 M21 10 H27", stroke=CORAL, width=2)]


def _sticker_alpha(doc):
    return [path(_star_points(12, 19, 9, 3.9), GLYPH), path(_star_points(19, 23, 9, 3.9), GLYPH,
                                                             extra='opacity="0.45"')]


def _sticker_shadow(doc):
    star = _star_points(14, 19, 10, 4.3)
    return [path(star, "#000000", extra='transform="translate(2.5 3)" opacity="0.6"'), path(star, GLYPH)]


TOOL_BUTTONS = {
    "btHandler": _handles, "btPinking": _pinking, "btCorner": _corner, "btBorder": _border,
    "btFrameShadow": _frame_shadow, "btColor": _colour, "btPattern": _pattern, "btcamera": _camera,
    "btArrange": _arrange, "btremove": _remove, "btGradient": _gradient, "btLight": _light, "btFilters": _filters,
    "btBalloon": _balloon, "btAlpha": _alpha, "btShadow": _shadow, "btFont": _font, "btOutlinefont": _outline_font,
    "btFontsize": _font_size, "btSymbol": _symbol, "btStickerAlpha": _sticker_alpha,
    "btStickerShadow": _sticker_shadow,
}


def write_all(folder, write):
    write(folder, "bgBarShadowR", shadow_above())
    write(folder, "tabMenu", tab_menu())
    for name, svg in tab_icons().items():
        write(folder, name, svg)
    write(folder, "btTapShakeOn", shake_button())
    write(folder, "bgToolbar", bar_background("#3A3835", "#1E1D1B"))
    write(folder, "bgPaletteBar", bar_background(shade(WOOD, -0.35), shade(WOOD, -0.6)))
    for name, draw in TOOL_BUTTONS.items():
        write(folder, name, _tool(draw))
