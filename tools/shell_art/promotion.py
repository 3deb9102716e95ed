"""The promotion banner (its frame, the maker's page and one page for each of the maker's other
applications), its store buttons and the further-apps list's pictures. The pages and the buttons carry words:
each language has its own, named as its strings table names them under the English pictures' names."""
from svg import (CORAL, INK, LEAF, PAPER, SKY, SUN, TEAL, WOOD, document, label, localized_name, outline, paragraph,
                 raised_body, rect, shade, stitches, text, vertical_gradient)


# The glyph of each application, drawn in a 57-point square.
def book(s):
    return (rect(14, 12, 29, 34, "#FFFFFF", 3) + rect(14, 12, 6, 34, shade(CORAL, -0.2), 2) +
            stitches(24, 18, 38, 18, CORAL, 0.9, 1.4) + stitches(24, 25, 38, 25, CORAL, 0.9, 1.4) +
            stitches(24, 32, 34, 32, CORAL, 0.9, 1.4))


def lantern(s):
    return ('<path d="M22 16 H35 L39 24 V36 L35 44 H22 L18 36 V24 Z" fill="#FFFFFF"/>'
            '<path d="M24 22 H33 L35 27 V34 L33 39 H24 L22 34 V27 Z" fill="%s"/>' % SUN +
            rect(25, 10, 7, 6, INK, 1.5, 'opacity="0.7"') + rect(24, 44, 9, 4, INK, 1.5, 'opacity="0.7"'))


def kite(s):
    return ('<path d="M28.5 8 L44 26 L28.5 46 L13 26 Z" fill="#FFFFFF"/>'
            '<path d="M28.5 8 L44 26 L28.5 26 Z" fill="%s"/><path d="M28.5 26 L13 26 L28.5 46 Z" fill="%s"/>'
            '<path d="M28.5 46 Q24 50 28 52 T27 56" stroke="#FFFFFF" stroke-width="1.5" fill="none"/>' % (CORAL, SUN))


def button(s):
    out = '<circle cx="28.5" cy="28.5" r="17" fill="#FFFFFF"/><circle cx="28.5" cy="28.5" r="12.5" fill="none" ' \
          'stroke="%s" stroke-width="1.5" stroke-opacity="0.5"/>' % TEAL
    for dx, dy in ((-4, -4), (4, -4), (-4, 4), (4, 4)):
        out += '<circle cx="%g" cy="%g" r="2.4" fill="%s"/>' % (28.5 + dx, 28.5 + dy, shade(TEAL, -0.2))
    return out


def leaf(s):
    return ('<path d="M15 42 C15 22 28 12 44 12 C44 30 34 42 15 42 Z" fill="#FFFFFF"/>'
            '<path d="M17 40 C24 31 31 25 40 17" stroke="%s" stroke-width="2" fill="none" stroke-linecap="round"/>'
            % shade(LEAF, -0.1))


# storeId and names live in the program's table (shell/promoted_apps.cpp); the art keeps the same order. Each
# page's line about its application is the further-apps list's description (MORE_APP_<n>_DESC).
APPS = [
    ("Stitchbook", CORAL, book, "bottom"),
    ("Lanternly", SUN, lantern, "corner"),
    ("Kiteworks", SKY, kite, "corner"),
    ("Button Tin", TEAL, button, "bottom"),
    ("Mossy Days", LEAF, leaf, "corner"),
]


def icon_body(colour, glyph, size=57):
    defs = vertical_gradient("face", [(0, shade(colour, 0.25)), (1, shade(colour, -0.15))])
    body = rect(0, 0, 57, 57, "url(#face)", 12) + rect(3, 2, 51, 22, "#FFFFFF", 9, 'opacity="0.18"')
    body += glyph(size) + outline(0, 0, 57, 57, 12)
    return defs, body


def app_icon(colour, glyph):
    defs, body = icon_body(colour, glyph)
    return document(57, 57, body, defs)


def banner_frame():
    defs = vertical_gradient("wood", [(0, shade(WOOD, 0.2)), (1, shade(WOOD, -0.15))])
    body = rect(2, 6, 308, 202, INK, 26, 'opacity="0.3"')
    body += rect(2, 2, 308, 202, "url(#wood)", 26) + outline(2, 2, 308, 202, 26)
    body += ('<rect x="6" y="5" width="300" height="190" rx="22" fill="none" stroke="#FFFFFF" stroke-opacity="0.5" '
             'stroke-dasharray="4 3"/>\n')
    body += rect(8, 7, 296, 186, PAPER, 20)
    return document(312, 210, body, defs)


def maker_page(words):
    defs = vertical_gradient("sky", [(0, shade(SKY, 0.35)), (1, PAPER)])
    body = rect(0, 0, 296, 186, "url(#sky)")
    body += label(148, 42, words["more_from"], 15, 260, shade(INK, 0.3), "normal", "middle")
    body += text(148, 70, "LARKSTONE", 26, INK, "bold", "middle", 'letter-spacing="2"')
    for i, (name, colour, glyph, _) in enumerate(APPS):
        x = 22 + i * 52
        _, icon = icon_body(colour, glyph)
        body += '<g transform="translate(%g 92) scale(0.7)">%s</g>\n' % (x, icon.replace('url(#face)', colour))
    body += label(148, 148, words["swipe"], 11, 260, shade(INK, 0.35), "normal", "middle", 'font-style="italic"')
    return document(296, 186, body, defs)


def app_page(name, tagline, colour, glyph, button_place, words):
    defs = vertical_gradient("ground", [(0, shade(colour, 0.55)), (1, shade(colour, 0.2))])
    body = rect(0, 0, 296, 186, "url(#ground)")
    for i in range(7):
        body += stitches(0, 20 + i * 26, 296, 20 + i * 26, "#FFFFFF", 0.35)
    _, icon = icon_body(colour, glyph)
    # The store button sits in the top-right corner or along the bottom right; the words keep clear of it.
    body += '<g transform="translate(22 30) scale(1.35)">%s</g>\n' % icon.replace("url(#face)", shade(colour, -0.05))
    x = 112
    title_y = 62 if button_place == "corner" else 48
    body += text(x, title_y, name, 22, INK, "bold")
    para, _ = paragraph(x, title_y + 24, tagline, 13, 170 if button_place == "bottom" else 110, shade(INK, 0.2))
    body += para
    # Along the bottom, left of a store button there.
    body += label(22, 160, words["free"], 11, 160, shade(INK, 0.25), "bold")
    return document(296, 186, body, defs)


def store_badge(width, height, caption, radius):
    defs = vertical_gradient("badge", [(0, shade(CORAL, 0.2)), (1, shade(CORAL, -0.15))])
    body = raised_body(2, 2, width - 4, height - 7, radius, "badge")
    body += stitches(6, 6, width - 6, 6, "#FFFFFF", 0.5)
    body += label(width / 2, (height - 5) / 2 + 7, caption, 15 if height < 55 else 17, width - 12, "#FFFFFF",
                  "bold", "middle")
    return document(width, height, body, defs)


def write_all(folder, write, language, texts, strings):
    """Writes the language's banner pages and store buttons, and (with English) the pictures without words."""
    words = texts["banner"]
    if language == "English":
        write(folder, "bgBanner", banner_frame())
        for index, (name, colour, glyph, place) in enumerate(APPS):
            write(folder, "moreApp%02d" % (index + 1), app_icon(colour, glyph))
    write(folder, localized_name("bgBanner01", language), maker_page(words))
    for index, (name, colour, glyph, place) in enumerate(APPS):
        tagline = strings["MORE_APP_%d_DESC" % (index + 1)]
        write(folder, localized_name("bgBanner%02d" % (index + 2), language),
              app_page(name, tagline, colour, glyph, place, words))
    write(folder, localized_name("btAD04", language), store_badge(67, 49, words["get"], 12))
    write(folder, localized_name("btAD02", language), store_badge(102, 59, words["get_it"], 16))
