"""The stage bar's art: the bar, the shadow under it, the three stage tabs (stretched from a left cap of
15 points), the Home end with its house and the Setting gear."""
from svg import BAR, INK, document, outline, rect, shade, stitches, vertical_gradient

# The tab colours: dark enough that the light titles the bar writes on them (light green, teal and lavender)
# read at 4.5:1 where they sit, the middle of the tab.
TABS = {"naviShakeBar": "#487024", "naviEditBar": "#126E6E", "naviShareBar": "#4B4390"}


def bar():
    defs = vertical_gradient("bar", [(0, "#3A3A3A"), (0.5, "#232323"), (1, BAR)])
    body = rect(0, 0, 320, 44, "url(#bar)") + rect(0, 0, 320, 1, "#FFFFFF", 0, 'opacity="0.15"')
    body += stitches(0, 41.5, 320, 41.5, "#FFFFFF", 0.18)
    return document(320, 44, body, defs)


def bar_shadow():
    defs = vertical_gradient("shade", [(0, "#000000", 0.45), (1, "#000000", 0)])
    return document(320, 6, rect(0, 0, 320, 6, "url(#shade)"), defs)


def tab(colour):
    """A tab 90 x 44: slanted sides, rounded top, its left 15 points kept when stretched."""
    defs = vertical_gradient("tab", [(0, shade(colour, 0.05)), (1, shade(colour, -0.25))])
    path = "M1 44 L9 9 Q11 3 17 3 H73 Q79 3 81 9 L89 44 Z"
    body = ('<path d="%s" fill="url(#tab)"/>' % path +
            '<path d="%s" fill="none" stroke="%s" stroke-opacity="0.45"/>' % (path, INK) +
            '<path d="M11 8 Q13 5 17 5 H73 Q77 5 79 8" fill="none" stroke="#FFFFFF" stroke-opacity="0.35"/>')
    body += stitches(14, 40.5, 76, 40.5, "#FFFFFF", 0.3)
    return document(90, 44, body, defs)


def home_end():
    defs = vertical_gradient("end", [(0, "#5A5A5A"), (1, "#2A2A2A")])
    path = "M0 44 V0 H30 Q38 0 40 8 L46 44 Z"
    body = ('<path d="%s" fill="url(#end)"/>' % path +
            '<path d="%s" fill="none" stroke="%s" stroke-opacity="0.5"/>' % (path, INK))
    return document(46, 44, body, defs)


def house(lit):
    colour = "#FFFFFF" if lit else "#D8D8D8"
    body = ''
    if lit:
        body += '<circle cx="14" cy="14" r="13" fill="#FFFFFF" opacity="0.18"/>'
    body += ('<path d="M4 14 L14 5 L24 14" fill="none" stroke="%s" stroke-width="2.6" stroke-linejoin="round" '
             'stroke-linecap="round"/>' % colour +
             '<path d="M7.5 12.5 V23 H12 V17 H16 V23 H20.5 V12.5" fill="%s"/>' % colour)
    return document(28, 28, body)


def setting(lit):
    import math
    colour = "#FFFFFF" if lit else "#D8D8D8"
    points = []
    for i in range(32):
        angle = 2 * math.pi * i / 32
        r = 11 if (i % 4) in (0, 1) else 8.6
        points.append("%.2f,%.2f" % (16 + r * math.cos(angle), 16.5 + r * math.sin(angle)))
    body = ''
    if lit:
        body += '<circle cx="16" cy="16.5" r="15" fill="#FFFFFF" opacity="0.18"/>'
    body += '<polygon points="%s" fill="%s"/><circle cx="16" cy="16.5" r="4" fill="#2A2A2A"/>' % (" ".join(points),
                                                                                                 colour)
    return document(32, 33, body)


def write_all(folder, write):
    write(folder, "naviBar", bar())
    write(folder, "bgBarShadow", bar_shadow())
    for name, colour in TABS.items():
        write(folder, name, tab(colour))
    write(folder, "naviHomeBar", home_end())
    write(folder, "naviHome", house(False))
    write(folder, "naviHomeOver", house(True))
    write(folder, "naviSetting", setting(False))
    write(folder, "naviSettingOver", setting(True))
