"""Small helpers for writing the SVG art: the palette, documents, gradients, rounded shapes and text."""

INK = "#2B2B2B"
PAPER = "#FAF7F0"
WOOD = "#B88A5A"
CORAL = "#F2665A"
TEAL = "#2FA7A0"
SUN = "#F6C445"
SKY = "#6FB7E9"
BAR = "#1C1C1C"
LEAF = "#7DB05A"  # a green of the same warmth, for the growing things
FONT = "DejaVu Sans"

# The typefaces the words of each language's art are set in, by strings folder: DejaVu Sans for Latin letters
# and digits, then the face that draws the language's own script (Chinese, Japanese and Korean each with the
# glyph forms of their language), as the application's own text does.
LANGUAGE_FONTS = {
    "English": FONT, "fr": FONT, "de": FONT, "es": FONT,
    "ja": FONT + ", Noto Sans CJK JP", "ko": FONT + ", Noto Sans CJK KR",
    "zh-Hans": FONT + ", Noto Sans CJK SC", "zh-Hant": FONT + ", Noto Sans CJK TC",
    "th": FONT + ", Loma",
}
LANGUAGE_TAGS = {"English": "en", "fr": "fr", "de": "de", "es": "es", "ja": "ja", "ko": "ko", "zh-Hans": "zh-cn",
                 "zh-Hant": "zh-tw", "th": "th"}
_language = "English"
_text_ids = 0


def set_language(folder):
    """Sets the language (a strings folder: "English", "fr", "zh-Hans" ...) of the words written from now on."""
    global _language, _text_ids
    _language = folder
    _text_ids = 0


def font_family():
    return LANGUAGE_FONTS[_language]


def localized_name(name, language):
    """The file name (without ".png") of a picture with words in a language: English's own, or the name
    with the strings folder after it ("helpHome_fr"); the language's strings table names it."""
    return name if language == "English" else "%s_%s" % (name, language)


def shade(colour, amount):
    """The colour lightened (amount > 0, towards white) or darkened (amount < 0, towards black)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    target = 255 if amount > 0 else 0
    a = abs(amount)
    r, g, b = (round(c + (target - c) * a) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def mix(a, b, t):
    """The colour a part t of the way from a to b, as an SVG gradient blends them."""
    ca, cb = ([int(c[i:i + 2], 16) for i in (1, 3, 5)] for c in (a, b))
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


def contrast(a, b):
    """The contrast ratio of two colours, as the web content accessibility guidelines measure it."""
    def luminance(colour):
        channels = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
        r, g, b = (c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels)
        return 0.2126 * r + 0.7152 * g + 0.0722 * b
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def document(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n'
            '<defs>%s</defs>\n%s</svg>\n') % (width, height, width, height, defs, body)


def gradient_stops(stops):
    """stops: (offset, colour) or (offset, colour, opacity)."""
    parts = []
    for stop in stops:
        opacity = ' stop-opacity="%g"' % stop[2] if len(stop) > 2 else ""
        parts.append('<stop offset="%g" stop-color="%s"%s/>' % (stop[0], stop[1], opacity))
    return "".join(parts)


def vertical_gradient(gradient_id, stops):
    return '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (gradient_id,
                                                                                         gradient_stops(stops))


def radial_gradient(gradient_id, stops):
    return '<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">%s</radialGradient>' % (gradient_id,
                                                                                       gradient_stops(stops))


def rect_element(x, y, w, h, fill, rx=0, extra=""):
    """The bare element, for art that lays out its own lines (the editor's documents join their parts)."""
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (x, y, w, h, rx, fill, extra)


def rect(x, y, w, h, fill, rx=0, extra=""):
    return rect_element(x, y, w, h, fill, rx, extra) + "\n"


def outline_element(x, y, w, h, rx, opacity=0.3, colour=INK, width=1):
    """The family's one-point dark outline at 30 % opacity, drawn inside the box; the bare element."""
    half = width / 2
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="%s" stroke-opacity="%g" '
            'stroke-width="%g"/>') % (x + half, y + half, w - width, h - width, max(rx - half, 0), colour, opacity,
                                      width)


def outline(x, y, w, h, rx, opacity=0.3, colour=INK, width=1):
    return outline_element(x, y, w, h, rx, opacity, colour, width) + "\n"


def raised_body(x, y, w, h, rx, gradient_id, pressed=False):
    """A button body: the shadow that falls straight down, the gradient, the inner highlight and the outline."""
    out = ""
    if not pressed:
        out += rect(x, y + 2, w, h, INK, rx, 'opacity="0.25"')
    dy = 1 if pressed else 0
    out += rect(x, y + dy, w, h, "url(#%s)" % gradient_id, rx)
    out += rect(x + 4, y + dy + 2, w - 8, min(h * 0.4, 16), "#FFFFFF", rx * 0.6,
                'opacity="%g"' % (0.08 if pressed else 0.2))
    out += outline(x, y + dy, w, h, rx)
    return out


def text(x, y, string, size, fill=INK, weight="normal", anchor="start", extra="", box=None):
    """One line of text on the baseline y. `box` (x, y, width, height) is the place the art gives the words:
    it is written beside them (with an id), so that a check of the drawn art can find words that leave it."""
    string = string.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    if box is not None:
        global _text_ids
        _text_ids += 1
        extra = ('id="text%d" data-box="%g %g %g %g" ' % ((_text_ids,) + tuple(box)) + extra).strip()
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" '
            'text-anchor="%s" %s>%s</text>\n') % (x, y, font_family(), size, weight, fill, anchor, extra, string)


def text_width(string, size, weight="normal"):
    """How wide the text is set in the language's typefaces (measured with the rasteriser's text library)."""
    import text_layout
    return text_layout.text_width(string, font_family(), size, weight, LANGUAGE_TAGS[_language])


# Glyphs' ink reaches a little past their advances (a bold letter's last stroke, the hook of a "J"), and the
# rasteriser places glyphs on its pixels at each scale, a little wider than measured here: lines are set this
# much and this part narrower than their place.
INK_OVERHANG = 1
RASTER_SLACK = 0.015


def _setting_width(width):
    return width * (1 - RASTER_SLACK) - INK_OVERHANG


def fitted_size(string, size, width, weight="normal", minimum=5):
    """The font size, from `size` down by quarter points, at which the text fits the width on one line."""
    while size > minimum and text_width(string, size, weight) > _setting_width(width):
        size -= 0.25
    return size


def wrap(string, size, width, weight="normal"):
    """Splits the text into lines no wider than `width` where the language allows a line to break."""
    import text_layout
    return text_layout.wrap_lines(string, font_family(), size, weight, LANGUAGE_TAGS[_language],
                                  _setting_width(width))


def line_box(x, baseline, size, width, anchor="start"):
    """The place of one line of text of the size on a baseline: its width (with room for the ink's overhang
    at its start), from a little above the tallest accent or tone mark to a little below the deepest
    descender."""
    left = {"start": x - INK_OVERHANG / 2, "middle": x - width / 2, "end": x - width}[anchor]
    right = {"start": x + width, "middle": x + width / 2, "end": x + INK_OVERHANG / 2}[anchor]
    return (left, baseline - size * 1.25, right - left, size * 1.7)


def paragraph(x, y, string, size, width, fill=INK, leading=1.35, weight="normal"):
    """Wrapped text from the baseline y; answers (svg, the baseline after the last line). Thai lines stand
    further apart, for the marks above and below its letters."""
    if _language == "th":
        leading *= 1.15
    out = ""
    for line in wrap(string, size, width, weight):
        out += text(x, y, line, size, fill, weight, box=line_box(x, y, size, width))
        y += size * leading
    return out, y


def label(x, y, string, size, width, fill=INK, weight="normal", anchor="start", extra="", minimum=5):
    """A one-line label in a place `width` wide, made smaller when the language's words need more room."""
    fitted = fitted_size(string, size, width, weight, minimum)
    return text(x, y, string, fitted, fill, weight, anchor, extra, box=line_box(x, y, size, width, anchor))


def photo(x, y, w, h, sky=SKY, hill=LEAF, sun=SUN):
    """A tiny landscape photo: sky, a sun and a hill, the pictogram of a picture in a cell."""
    r = min(w, h)
    return (rect(x, y, w, h, sky) +
            '<circle cx="%g" cy="%g" r="%g" fill="%s"/>\n' % (x + w * 0.72, y + h * 0.3, r * 0.14, sun) +
            '<path d="M%g %g Q%g %g %g %g L%g %g Z" fill="%s"/>\n' %
            (x, y + h, x + w * 0.45, y + h * 0.35, x + w, y + h * 0.8, x + w, y + h, hill))


def stitches(x1, y1, x2, y2, colour="#FFFFFF", opacity=0.6, width=1):
    return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-opacity="%g" stroke-width="%g" '
            'stroke-dasharray="3 2.5" stroke-linecap="round"/>\n') % (x1, y1, x2, y2, colour, opacity, width)


def write(folder, name, svg):
    import os
    path = os.path.join(folder, name + ".svg")
    with open(path, "w") as f:
        f.write(svg)
