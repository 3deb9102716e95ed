"""The gallery's art: the dark display wall behind the strip of works (both phone heights), the round
counter under the strip, the panel's two kinds of button and the mark of a work kept at full size."""
from svg import (CORAL, INK, SUN, TEAL, WOOD, document, outline, radial_gradient, raised_body, rect, shade,
                 stitches, vertical_gradient)

WALL_TOP = "#3A3430"
WALL_BOTTOM = "#241F1C"


def wall(height):
    """A felt wall with stitched seams and a soft light on the place where the works hang."""
    defs = (vertical_gradient("wall", [(0, WALL_TOP), (1, WALL_BOTTOM)]) +
            radial_gradient("light", [(0, "#FFF3DC", 0.16), (0.6, "#FFF3DC", 0.05), (1, "#FFF3DC", 0)]) +
            '<pattern id="weave" width="6" height="6" patternUnits="userSpaceOnUse">'
            '<path d="M0 0 L6 6 M6 0 L0 6" stroke="#000000" stroke-opacity="0.07" stroke-width="0.6"/>'
            '</pattern>')
    body = rect(0, 0, 320, height, "url(#wall)") + rect(0, 0, 320, height, "url(#weave)")
    # The light falls on the page area under the bar.
    top = 44 if height == 480 else 88
    body += '<ellipse cx="160" cy="%g" rx="230" ry="210" fill="url(#light)"/>\n' % (top + 190)
    # Quilted seams a little in from each edge.
    for x in (9.5, 310.5):
        body += stitches(x, 50, x, height - 8, "#FFFFFF", 0.18)
    body += stitches(8, height - 9.5, 312, height - 9.5, "#FFFFFF", 0.18)
    # A wooden picture rail the works hang from.
    body += rect(0, top + 8, 320, 5, shade(WOOD, -0.35))
    body += rect(0, top + 8, 320, 1.5, shade(WOOD, 0.1), 0, 'opacity="0.6"')
    return document(320, height, body, defs)


def counter():
    """The round counter: a dark button with a stitched ring; the two lines of numbers are drawn over it."""
    defs = (vertical_gradient("disc", [(0, shade(INK, 0.18)), (1, shade(INK, -0.35))]) +
            radial_gradient("glow", [(0, "#FFFFFF", 0.14), (1, "#FFFFFF", 0)]))
    body = '<circle cx="32" cy="34" r="29" fill="%s" opacity="0.35"/>\n' % INK
    body += '<circle cx="32" cy="32" r="29" fill="url(#disc)"/>\n'
    body += '<circle cx="32" cy="24" r="22" fill="url(#glow)"/>\n'
    body += ('<circle cx="32" cy="32" r="25" fill="none" stroke="%s" stroke-opacity="0.7" stroke-width="1" '
             'stroke-dasharray="3 2.5"/>\n') % SUN
    body += '<line x1="18" y1="32" x2="46" y2="32" stroke="#FFFFFF" stroke-opacity="0.25"/>\n'
    body += '<circle cx="32" cy="32" r="28.5" fill="none" stroke="#000000" stroke-opacity="0.3"/>\n'
    return document(64, 64, body, defs)


def panel_button(colour, name):
    defs = vertical_gradient(name, [(0, shade(colour, 0.12)), (1, shade(colour, -0.25))])
    return document(71, 47, raised_body(2, 2, 67, 41, 9, name), defs)


def photo_high():
    """The mark of a work whose photos are all kept at full size: a sun-yellow corner tab with a star."""
    defs = vertical_gradient("tab", [(0, shade(SUN, 0.15)), (1, shade(SUN, -0.15))])
    body = '<path d="M0 0 H26 L0 26 Z" fill="url(#tab)"/>\n'
    body += '<path d="M0 0 H26 L0 26 Z" fill="none" stroke="%s" stroke-opacity="0.3"/>\n' % INK
    star = []
    import math
    for i in range(10):
        r = 5 if i % 2 == 0 else 2.2
        a = -math.pi / 2 + i * math.pi / 5
        star.append("%g %g" % (8.5 + r * math.cos(a), 8.5 + r * math.sin(a)))
    body += '<path d="M%s Z" fill="#FFFFFF"/>\n' % " L".join(star)
    return document(26, 26, body, defs)


def write_all(folder, write):
    write(folder, "bgAlbum", wall(480))
    write(folder, "bgAlbum1136", wall(568))
    write(folder, "bgThemeCounter", counter())
    write(folder, "btGallery", panel_button(shade(INK, 0.25), "grey"))
    write(folder, "btGalleryRed", panel_button(shade(CORAL, -0.35), "red"))
    write(folder, "iconPhotoHigh", photo_high())
