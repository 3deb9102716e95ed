"""The home screen's art: the start pictures, the six theme buttons, the gallery, settings and information
buttons and the light over the maker's logo."""
from svg import (BAR, CORAL, INK, LEAF, PAPER, SKY, SUN, TEAL, WOOD, contrast, document, mix, outline, photo,
                 raised_body, rect, shade, stitches, text, vertical_gradient, radial_gradient)

# Where the controls lie (points), as the home screen places them on the two phone heights.
LAYOUTS = {
    480: {"gallery_y": 21, "version_y": 220, "theme_top": 263, "theme_pitch": 63, "logo_y": 440},
    568: {"gallery_y": 65, "version_y": 290, "theme_top": 328, "theme_pitch": 70, "logo_y": 524},
}


def quilt_block(x, y, size, colours):
    """A patchwork block of 3 x 3 squares with stitched seams."""
    cell = size / 3
    out = ""
    for i in range(9):
        cx, cy = x + (i % 3) * cell, y + (i // 3) * cell
        out += rect(cx, cy, cell, cell, colours[i % len(colours)])
        # half-square triangles on the corner squares
        if i in (0, 8):
            out += '<path d="M%g %g L%g %g L%g %g Z" fill="%s"/>\n' % (cx, cy, cx + cell, cy, cx, cy + cell, PAPER)
        if i in (2, 6):
            out += '<path d="M%g %g L%g %g L%g %g Z" fill="%s"/>\n' % (cx + cell, cy, cx + cell, cy + cell, cx,
                                                                        cy + cell, PAPER)
    for k in (1, 2):
        out += stitches(x + k * cell, y + 2, x + k * cell, y + size - 2, "#FFFFFF", 0.8)
        out += stitches(x + 2, y + k * cell, x + size - 2, y + k * cell, "#FFFFFF", 0.8)
    out += outline(x, y, size, size, 3, 0.3)
    return out


def start_picture(height):
    layout = LAYOUTS[height]
    defs = (vertical_gradient("band", [(0, shade(TEAL, 0.15)), (1, shade(TEAL, -0.15))]) +
            vertical_gradient("board", [(0, "#F3EADB"), (1, "#E9DCC6")]) +
            vertical_gradient("ground", [(0, PAPER), (1, "#F2EBDD")]) +
            '<pattern id="grain" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<rect width="16" height="16" fill="none"/><path d="M0 8 H16 M8 0 V16" stroke="%s" stroke-opacity="0.05"/>'
            '</pattern>' % WOOD)
    body = rect(0, 0, 320, height, "url(#ground)") + rect(0, 0, 320, height, "url(#grain)")
    # The top band under the information and settings buttons.
    body += rect(0, 0, 320, 37, "url(#band)") + stitches(0, 33.5, 320, 33.5, "#FFFFFF", 0.7)
    body += rect(0, 37, 320, 3, INK, 0, 'opacity="0.12"')

    # The name and a patchwork block in the free corner beside the gallery.
    top = layout["gallery_y"] + 30
    body += text(18, top + 28, "Quilt", 38, CORAL, "bold", extra='letter-spacing="-1"')
    body += text(20, top + 60, "orama", 30, TEAL, "bold", extra='letter-spacing="-0.5"')
    body += quilt_block(22, top + 78, 54, [CORAL, SUN, SKY, TEAL, WOOD, CORAL, SKY, SUN, TEAL])
    body += quilt_block(84, top + 92, 40, [SUN, TEAL, CORAL, SKY, SUN, WOOD, CORAL, TEAL, SKY])
    # The tagline under the blocks is lettered by the home screen in the language of the run.

    # The board the six themes rest on.
    board_top = layout["theme_top"] - 9
    board_height = 2 * layout["theme_pitch"] + 55 + 18
    body += rect(6, board_top + 3, 308, board_height, INK, 14, 'opacity="0.12"')
    body += rect(6, board_top, 308, board_height, "url(#board)", 14)
    body += ('<rect x="11" y="%g" width="298" height="%g" rx="10" fill="none" stroke="%s" stroke-opacity="0.55" '
             'stroke-dasharray="4 3"/>\n') % (board_top + 5, board_height - 10, WOOD)
    body += outline(6, board_top, 308, board_height, 14, 0.2)

    # The maker's logo at the bottom, under its tap area and its light.
    logo_y = layout["logo_y"]
    body += ('<g transform="translate(108 %g)"><path d="M0 7 L4 0 L8 7 L4 14 Z" fill="%s"/>'
             '<path d="M5 7 L9 0 L13 7 L9 14 Z" fill="%s" opacity="0.8"/></g>\n') % (logo_y + 14, CORAL, SUN)
    body += text(178, logo_y + 25.5, "LARKSTONE", 11, shade(INK, 0.25), "bold", "middle", 'letter-spacing="1.5"')
    return document(320, height, body, defs)


# The themes: tag order of the buttons, their colour, their title lines and their pictogram. Only the
# VozoraRadad theme's name is in its art; the home screen letters the other titles in the language of the run
# (bold 17 points, centred at x 95 on the baseline at 32.95, with a shadow one point down at 0.3), one point
# lower on the pressed art, as the art lowers its picture. The light colours (sun, sky) carry ink titles, the
# others white ones.
def single(x, y):
    return rect(x + 8, y + 5, 27, 33, "#FFFFFF", 1.5) + outline(x + 8, y + 5, 27, 33, 1.5, 0.35) + \
        photo(x + 11, y + 8, 21, 21)


def thumb(x, y):
    return photo(x + 4, y + 6, 35, 31) + rect(x + 22, y + 21, 16, 14, "#FFFFFF", 1) + photo(x + 23.5, y + 22.5, 13, 11,
                                                                                             shade(CORAL, 0.4))


def multi(x, y):
    return (photo(x + 4, y + 5, 20, 18) + photo(x + 26, y + 5, 13, 27, shade(TEAL, 0.35)) +
            photo(x + 4, y + 25, 20, 13, shade(SUN, 0.3)) + photo(x + 26, y + 34, 13, 4, SKY))


def grid(x, y):
    out = ""
    colours = [SKY, shade(TEAL, 0.35), shade(SUN, 0.3), shade(CORAL, 0.4), SKY, shade(TEAL, 0.35),
               shade(SUN, 0.3), shade(CORAL, 0.4), SKY]
    for i in range(9):
        out += photo(x + 5 + (i % 3) * 11.5, y + 5 + (i // 3) * 11.5, 10, 10, colours[i])
    return out


def wide(x, y):
    return (photo(x + 3, y + 8, 37, 8) + photo(x + 3, y + 18, 37, 8, shade(TEAL, 0.35)) +
            photo(x + 3, y + 28, 37, 8, shade(SUN, 0.3)))


def shards(x, y):
    pieces = [("M4 5 L24 5 L16 22 L4 18 Z", SKY), ("M24 5 L39 5 L39 16 L16 22 Z", shade(CORAL, 0.35)),
              ("M4 18 L16 22 L12 38 L4 38 Z", shade(SUN, 0.25)), ("M16 22 L39 16 L39 30 L26 38 L12 38 Z", shade(TEAL, 0.3)),
              ("M39 30 L39 38 L26 38 Z", SKY)]
    out = ""
    for d, colour in pieces:
        out += '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="1.2" transform="translate(%g %g)"/>\n' % (
            d, colour, x, y)
    return out


THEMES = [
    ("themeSingle", CORAL, [], single),
    ("themeThumb", SKY, [], thumb),
    ("themeMulti", TEAL, [], multi),
    ("themeGrid", SUN, [], grid),
    ("themeWide", WOOD, [], wide),
    ("themeVozoraRadad", INK, ["Vozora", "Radad"], shards),
]


def title_colour(colour):
    return INK if colour in (SUN, SKY) else "#FFFFFF"


def body_gradient(colour, pressed):
    """The button body's top and bottom: lighter above, darker below; pressed, darker all over."""
    return (shade(colour, 0.22), shade(colour, -0.12)) if not pressed else (shade(colour, -0.1),
                                                                           shade(colour, -0.3))


def body_colour(colour):
    """The theme's colour, deepened only as far as its white title needs to read at 4.5:1 (4.6, for the
    antialiased edges) where the title sits: from a little above the body's middle down (the taller lines
    of Thai reach that high)."""
    for step in range(101):
        deeper = shade(colour, -step / 100) if step else colour
        top, bottom = body_gradient(deeper, False)
        if title_colour(colour) == INK or contrast("#FFFFFF", mix(top, bottom, 0.4)) >= 4.6:
            return deeper
    return colour


def theme_button(colour, lines, pictogram, pressed):
    top, bottom = body_gradient(body_colour(colour) if lines == [] else colour, pressed)
    defs = vertical_gradient("body", [(0, top), (1, bottom)])
    dy = 1 if pressed else 0
    body = raised_body(1, 1, 138, 51, 12, "body", pressed)
    body += rect(5, 5 + dy, 43, 43, PAPER, 8) + outline(5, 5 + dy, 43, 43, 8, 0.2)
    body += '<g>%s</g>' % pictogram(5, 5 + dy)
    fill = title_colour(colour)
    shadow = "#FFFFFF" if fill == INK else INK
    size = 13 if len(lines) == 2 else 17
    first = 27 + dy + size * 0.35 - (len(lines) - 1) * size * 0.55
    for i, line in enumerate(lines):
        y = first + i * size * 1.1
        body += text(95, y + 1, line, size, shadow, "bold", "middle", 'opacity="0.3"')
        body += text(95, y, line, size, fill, "bold", "middle")
    return document(140, 55, body, defs)


def polaroid(cx, cy, angle, colours):
    return ('<g transform="rotate(%g %g %g)">' % (angle, cx, cy) +
            rect(cx - 30, cy - 34, 60, 68, INK, 2, 'opacity="0.2" transform="translate(0 2)"') +
            rect(cx - 30, cy - 34, 60, 68, "#FFFFFF", 2) + photo(cx - 25, cy - 29, 50, 46, *colours) +
            outline(cx - 30, cy - 34, 60, 68, 2, 0.3) + '</g>\n')


def gallery_button(pressed):
    dy = 1 if pressed else 0
    body = ""
    body += polaroid(48, 50 + dy, -14, (shade(TEAL, 0.3), LEAF, SUN))
    body += polaroid(70, 48 + dy, 10, (shade(CORAL, 0.35), shade(LEAF, -0.1), "#FFFFFF"))
    body += polaroid(58, 44 + dy, -2, (SKY, LEAF, SUN))
    # A deeper coral than the pictures' so that its white word reads at 4.5:1.
    ribbon = shade(CORAL, -0.35) if pressed else shade(CORAL, -0.25)
    body += rect(14, 78 + dy, 89, 24, INK, 6, 'opacity="0.25" transform="translate(0 2)"')
    body += rect(14, 78 + dy, 89, 24, ribbon, 6) + outline(14, 78 + dy, 89, 24, 6)
    body += stitches(18, 81.5 + dy, 99, 81.5 + dy, "#FFFFFF", 0.6)
    # The ribbon's word is lettered by the home screen in the language of the run (bold 14 points, white,
    # centred at x 58.5 on the baseline at 95), one point lower on the pressed art.
    return document(117, 108, body)


def gear(cx, cy, radius, teeth, fill, hole):
    import math
    points = []
    for i in range(teeth * 4):
        angle = 2 * math.pi * i / (teeth * 4)
        r = radius if (i % 4) in (0, 1) else radius * 0.78
        points.append("%.2f,%.2f" % (cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return ('<polygon points="%s" fill="%s"/><circle cx="%g" cy="%g" r="%g" fill="%s"/>\n' %
            (" ".join(points), fill, cx, cy, radius * 0.36, hole))


def home_setting():
    return document(25, 25, '<g opacity="0.95">' + gear(12.5, 12.5, 10.5, 8, "#FFFFFF", shade(TEAL, -0.1)) + '</g>')


def home_info():
    body = ('<circle cx="12.5" cy="12.5" r="10.5" fill="none" stroke="#FFFFFF" stroke-width="2.2"/>'
            '<circle cx="12.5" cy="7.6" r="1.7" fill="#FFFFFF"/>' + rect(11.2, 10.5, 2.6, 8, "#FFFFFF", 1))
    return document(25, 25, body)


def logo_light():
    defs = radial_gradient("glow", [(0, "#FFFFFF", 1), (0.45, "#FFFFFF", 0.55), (1, "#FFFFFF", 0)])
    return document(109, 14, '<ellipse cx="54.5" cy="7" rx="54.5" ry="7" fill="url(#glow)"/>', defs)


def write_all(folder, write):
    write(folder, "Default", start_picture(480))
    write(folder, "Default-568h", start_picture(568))
    for name, colour, lines, pictogram in THEMES:
        write(folder, name, theme_button(colour, lines, pictogram, False))
        write(folder, name + "On", theme_button(colour, lines, pictogram, True))
    write(folder, "gallery", gallery_button(False))
    write(folder, "galleryOn", gallery_button(True))
    write(folder, "homeSetting", home_setting())
    write(folder, "homeInfo", home_info())
    write(folder, "logo_light", logo_light())
