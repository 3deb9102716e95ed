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


def text(x, y, string, size, fill=INK, weight="normal", anchor="start", extra=""):
    string = string.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" '
            'text-anchor="%s" %s>%s</text>\n') % (x, y, FONT, size, weight, fill, anchor, extra, string)


def wrap(string, size, width, weight="normal"):
    """Splits the text into lines no wider than `width` for the font size (an estimate of the glyph widths,
    which are wider in bold)."""
    average = size * (0.6 if weight == "bold" else 0.58)
    lines, line = [], ""
    for word in string.split():
        candidate = (line + " " + word).strip()
        if line and len(candidate) * average > width:
            lines.append(line)
            line = word
        else:
            line = candidate
    if line:
        lines.append(line)
    return lines


def paragraph(x, y, string, size, width, fill=INK, leading=1.35, weight="normal"):
    """Wrapped text from the baseline y; answers (svg, the baseline after the last line)."""
    out = ""
    for line in wrap(string, size, width, weight):
        out += text(x, y, line, size, fill, weight)
        y += size * leading
    return out, y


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
